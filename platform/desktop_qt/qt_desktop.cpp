#include "desktop_qt/qt_desktop.h"
#include "qcolour/bgr_colour.h"

#include "dao/file/database_lock.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIcon>
#include <QLineEdit>
#include <QDir>
#include <QMimeDatabase>
#include <QSortFilterProxyModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QStyle>

namespace kestrine::desktop {

namespace {

// Icons and type names from the file's name alone. Qt's own provider reads a file whose
// name tells it nothing to find its type, and the close of that read drops every lock
// this process holds on the file: among them the database engine's on its side files.
class NameOnlyIcons : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override {
    if (info.isDir()) return QFileIconProvider::icon(QAbstractFileIconProvider::Folder);
    const QMimeType type = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(type.iconName(),
                            QFileIconProvider::icon(QAbstractFileIconProvider::File));
  }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return QStringLiteral("Folder");
    return types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
  }

 private:
  QMimeDatabase types_;
};

// Leaves out the files a database keeps beside itself (its lock and the engine's
// journal files), so that nobody picks one to open.
class WithoutDatabaseSideFiles : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QString path = files->filePath(files->index(row, 0, parent));
    return !kestrine::dao::DatabaseLock::is_side_file(path.toStdString());
  }
};

NameOnlyIcons& name_only_icons() {
  static NameOnlyIcons icons;
  return icons;
}

// The files the name box of an open dialog for several files names: one name, or several
// each in double quotes (as the dialog writes a selection and as a user types a list),
// each in the dialog's folder unless absolute. The box is what the user sees and
// confirmed; Qt's own answer is the list's selection, which its completion of typed names
// leaves short of them behind the filtering model.
std::vector<std::string> named_files(const QFileDialog& dialog) {
  const auto* box = dialog.findChild<const QLineEdit*>("fileNameEdit");
  if (!box) return {};
  const QString text = box->text();
  QStringList names;
  if (text.contains(u'"')) {
    const QStringList parts = text.split(u'"');
    // The odd parts lie between quotes; the even ones separate them.
    for (qsizetype i = 1; i < parts.size(); i += 2)
      if (!parts[i].trimmed().isEmpty()) names << parts[i];
  } else if (!text.trimmed().isEmpty()) {
    names << text;
  }
  const QDir folder = dialog.directory();
  std::vector<std::string> files;
  for (const QString& name : names)
    files.push_back(QDir::cleanPath(folder.absoluteFilePath(name)).toStdString());
  return files;
}

}  // namespace

void keep_database_side_files_closed(QFileDialog& dialog) {
  // A dialog of the desktop's own may read any file it lists: the program's dialog is
  // used, with icons that need no file's contents and without the side files.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setIconProvider(&name_only_icons());
  dialog.setProxyModel(new WithoutDatabaseSideFiles(&dialog));
}

void keep_database_side_files_closed(QFileSystemModel& model) {
  model.setIconProvider(&name_only_icons());
}

std::optional<std::vector<std::string>> QtFileDialogs::run(const FileDialogRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                     QString::fromStdString(request.folder));
  keep_database_side_files_closed(dialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (request.save)
    dialog.setFileMode(QFileDialog::AnyFile);
  else
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // Qt asks before a save replaces a file unless told not to; the program keeps that.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
  if (request.save && !request.default_suffix.empty())
    dialog.setDefaultSuffix(QString::fromStdString(request.default_suffix));
  QStringList filters;
  for (const auto& f : request.filters) {
    QString patterns = QString::fromStdString(f.pattern);
    patterns.replace(';', ' ');
    filters << QString::fromStdString(f.description) + " (" + patterns + ")";
  }
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (request.selected_filter >= 0 && request.selected_filter < filters.size())
      dialog.selectNameFilter(filters[request.selected_filter]);
  }
  if (!request.file_name.empty()) dialog.selectFile(QString::fromStdString(request.file_name));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<std::string> chosen;
  if (!request.save && request.multiple) chosen = named_files(dialog);
  if (chosen.empty())
    for (const QString& f : dialog.selectedFiles()) chosen.push_back(f.toStdString());
  if (chosen.empty()) return std::nullopt;
  return chosen;
}

namespace {

using kestrine::qcolour::from_bgr;
using kestrine::qcolour::to_bgr;

}  // namespace

std::optional<uint32_t> QtColourChooser::choose(uint32_t initial, CustomColours& custom) {
  for (int i = 0; i < QColorDialog::customCount() && i < static_cast<int>(custom.size()); ++i)
    QColorDialog::setCustomColor(i, from_bgr(custom[static_cast<std::size_t>(i)]));
  QColorDialog dialog(from_bgr(initial), QApplication::activeWindow());
  const bool accepted = dialog.exec() == QDialog::Accepted;
  for (int i = 0; i < QColorDialog::customCount() && i < static_cast<int>(custom.size()); ++i)
    custom[static_cast<std::size_t>(i)] = to_bgr(QColorDialog::customColor(i));
  if (!accepted) return std::nullopt;
  return to_bgr(dialog.selectedColor());
}

ScreenInfo QtScreen::info() {
  ScreenInfo info;
  if (!QGuiApplication::instance()) return info;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    if (screen->logicalDotsPerInchX() > 0) info.dpi_x = screen->logicalDotsPerInchX();
    if (screen->logicalDotsPerInchY() > 0) info.dpi_y = screen->logicalDotsPerInchY();
    if (!screen->size().isEmpty()) {
      info.width = screen->size().width();
      info.height = screen->size().height();
    }
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const QStyle* style = QApplication::style();
    const auto metric = [style](QStyle::PixelMetric m, int fallback) {
      const int v = style ? style->pixelMetric(m) : 0;
      return v > 0 ? v : fallback;
    };
    info.caption_height = metric(QStyle::PM_TitleBarHeight, info.caption_height);
    info.frame_width = info.frame_height = metric(QStyle::PM_DefaultFrameWidth, info.frame_width);
    info.vscroll_width = info.hscroll_height =
        metric(QStyle::PM_ScrollBarExtent, info.vscroll_width);
    info.menu_height =
        QFontMetrics(QApplication::font()).height() + 2 * metric(QStyle::PM_MenuBarVMargin, 2);
  }
  return info;
}

}  // namespace kestrine::desktop
