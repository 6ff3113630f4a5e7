// The Qt desktop services under the offscreen platform.
#include "desktop_qt/qt_desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace kestrine::desktop {
namespace {

void when_shown(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        if (w)
            act(w);
        else
            when_shown(act);
    });
}

struct App {
    int argc = 1;
    char name[8] = "Kestrel";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

TEST(DesktopQt, ScreenReportsSaneMetrics)
{
    const ScreenInfo without_app = QtScreen().info();
    EXPECT_EQ(without_app.dpi_x, 96);
    App app;
    const ScreenInfo info = QtScreen().info();
    EXPECT_GT(info.dpi_x, 0);
    EXPECT_GT(info.width, 0);
    EXPECT_GT(info.height, 0);
    EXPECT_GT(info.vscroll_width, 0);
    EXPECT_GT(info.menu_height, 0);
}

TEST(DesktopQt, FileDialogChoosesOrCancels)
{
    App app;
    const auto dir = std::filesystem::temp_directory_path() / "kestrine_desktop_qt";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "line1.dat") << "x";
    FileDialogRequest r;
    r.title = "Open data";
    r.filters = {{"Data", "*.dat"}, {"All Files", "*.*"}};
    r.selected_filter = 1;
    r.folder = dir.string();
    r.file_name = "line1.dat";
    r.path_must_exist = true;

    QString title, filter;
    when_shown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        filter = d->selectedNameFilter();
        static_cast<QDialog*>(d)->accept();
    });
    const auto chosen = QtFileDialogs().run(r);
    ASSERT_TRUE(chosen.has_value());
    ASSERT_EQ(chosen->size(), 1u);
    EXPECT_EQ((*chosen)[0], (dir / "line1.dat").string());
    EXPECT_EQ(title, "Open data");
    EXPECT_EQ(filter, "All Files (*.*)");

    when_shown([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    EXPECT_FALSE(QtFileDialogs().run(r).has_value());

    r.save = true;
    r.confirm_overwrite = true;
    bool confirms = false;
    when_shown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
        d->reject();
    });
    EXPECT_FALSE(QtFileDialogs().run(r).has_value());
    EXPECT_TRUE(confirms);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrine::desktop
