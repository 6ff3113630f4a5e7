// The directory selector over a scratch folder: roots, lazy listing, folder
// assignment, pictures and the property bag.
#include "support/application_environment.h"
#include "qeldir/select_dir.h"

#include "support/scratch_folder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace qel {
namespace {

namespace fs = std::filesystem;

struct App {
  int argc = 1;
  char name[7] = "qeldir";
  char* argv[2] = {name, nullptr};
  kestrine::testing::TestApplication<QApplication> app{argc, argv};
};

// The real file system under one root, counting reads; listed paths can be made to fail.
struct CountingLister : FolderLister {
  std::string root;
  std::vector<std::string>* reads;
  std::set<std::string>* failing;
  FileSystemLister fs_lister;
  std::optional<FolderListing> list(const std::string& folder) override {
    reads->push_back(folder);
    if (failing->count(folder)) return std::nullopt;
    return fs_lister.list(folder);
  }
  std::vector<FolderRoot> roots() override { return {{root, 2}, {root + "/mnt/usb", 1}}; }
};

struct Selector {
  App app;
  kestrine::testing::ScratchFolder scratch;
  std::vector<std::string> reads;
  std::set<std::string> failing;
  std::string root;
  std::unique_ptr<SelectDir> dir;
  std::vector<QString> changed;

  Selector() {
    root = scratch.path().string();
    fs::create_directories(scratch / "Data/deep/deeper");
    fs::create_directories(scratch / "data");
    fs::create_directories(scratch / "empty");
    fs::create_directories(scratch / "mnt/usb/photos");
    std::ofstream(scratch / "data/photo.jpg") << "x";
    std::ofstream(scratch / "Data/deep/deeper/setup.exe") << "x";
    auto lister = std::make_unique<CountingLister>();
    lister->root = root;
    lister->reads = &reads;
    lister->failing = &failing;
    dir = std::make_unique<SelectDir>(nullptr, std::move(lister));
    QObject::connect(dir.get(), &SelectDir::propertyChanged,
                     [this](const QString& n) { changed.push_back(n); });
  }
  VBTreeView& tree() { return *dir->tree(); }
  int node(const std::string& relative) {
    return dir->nodeOfFolder(QString::fromStdString(root + "/" + relative));
  }
  QString folder(const std::string& relative) {
    return QString::fromStdString(root + "/" + relative);
  }
};

TEST(SelectDir, NewInstanceShowsEveryRootClosedWithAPlaceholder) {
  Selector s;
  s.dir->initProperties();
  EXPECT_EQ(s.dir->Folder(), "/");
  EXPECT_TRUE(s.reads.empty());  // nothing is listed before it is opened
  int roots = 0;
  for (int n = s.tree().NodeRoot(); n != 0; n = s.tree().NodeNextSibling(n)) {
    ++roots;
    EXPECT_FALSE(s.tree().NodeExpanded(n));
    EXPECT_EQ(s.tree().NodeChildren(n), 1);
    EXPECT_TRUE(SelectDir::isPlaceholder(s.tree(), s.tree().NodeChild(n)));
  }
  EXPECT_EQ(roots, 2);
  EXPECT_EQ(s.tree().NodeText(s.tree().NodeRoot()), QString::fromStdString(s.root));
  EXPECT_EQ(s.dir->nodePicture(s.tree().NodeRoot()), 2);
}

TEST(SelectDir, AssignmentsThatChangeNothing) {
  Selector s;
  s.dir->setFolder(s.folder("data"));
  s.changed.clear();
  const QString before = s.dir->Folder();
  for (const QString& v :
       {QString("relative/path"), s.folder("missing"), s.folder("data"), s.folder("data/")}) {
    s.dir->setFolder(v);
    EXPECT_EQ(s.dir->Folder(), before) << v.toStdString();
  }
  EXPECT_TRUE(s.changed.empty());
}

TEST(SelectDir, AssigningADeepFolderOpensEachLevelMatchingCaseExactly) {
  Selector s;
  s.dir->setFolder(s.folder("Data/deep/deeper"));
  EXPECT_EQ(s.dir->Folder(), s.folder("Data/deep/deeper/"));
  EXPECT_EQ(s.changed, std::vector<QString>{"Folder"});
  const int root = s.tree().NodeRoot();
  EXPECT_TRUE(s.tree().NodeExpanded(root));
  EXPECT_TRUE(s.tree().NodeExpanded(s.node("Data/")));
  EXPECT_FALSE(s.tree().NodeExpanded(s.node("data/")));  // the sibling differing in case
  EXPECT_TRUE(s.tree().NodeExpanded(s.node("Data/deep/")));
  EXPECT_TRUE(s.tree().NodeExpanded(s.node("Data/deep/deeper/")));
  EXPECT_EQ(s.tree().SelectedNode(), s.node("Data/deep/deeper/"));
  // The file under the last folder got its picture.
  const int file = s.tree().NodeChild(s.node("Data/deep/deeper/"));
  EXPECT_EQ(s.tree().NodeText(file), "setup.exe");
  EXPECT_EQ(s.dir->nodePicture(file), 7);
  EXPECT_EQ(s.dir->nodePicture(s.node("Data/deep/")), 5);  // expanded, had content
}

TEST(SelectDir, EmptyFoldersGetNoPlaceholderAndFailedListingsAreRetried) {
  Selector s;
  const int root = s.tree().NodeRoot();
  s.failing.insert(s.root + "/");
  s.tree().Expand(root);
  ASSERT_EQ(s.tree().NodeChildren(root), 1);
  EXPECT_TRUE(SelectDir::isPlaceholder(s.tree(), s.tree().NodeChild(root)));
  s.tree().Collapse(root);
  s.failing.clear();
  s.tree().Expand(root);
  EXPECT_EQ(s.tree().NodeChildren(root), 4);  // Data, data, empty, mnt
  EXPECT_EQ(s.tree().NodeChildren(s.node("empty/")), 0);
  EXPECT_EQ(s.tree().NodeChildren(s.node("data/")), 1);
  EXPECT_EQ(s.dir->nodePicture(s.node("empty/")), 4);
}

TEST(SelectDir, ListingIsLazy) {
  Selector s;
  const int root = s.tree().NodeRoot();
  s.tree().Expand(root);
  // The root itself, then each subfolder once to decide its placeholder.
  EXPECT_EQ(s.reads.size(), 5u);
  s.tree().Collapse(root);
  s.tree().Expand(root);
  EXPECT_EQ(s.reads.size(), 5u);
  s.tree().Expand(s.node("data/"));
  EXPECT_EQ(s.reads.size(), 6u);
  EXPECT_EQ(s.dir->Folder(), s.folder("data/"));
}

TEST(SelectDir, FoldersOnAMountPointOpenUnderItsRoot) {
  Selector s;
  s.dir->setFolder(s.folder("mnt/usb/photos"));
  EXPECT_EQ(s.dir->Folder(), s.folder("mnt/usb/photos/"));
  const int usb = s.tree().NodeNextSibling(s.tree().NodeRoot());
  EXPECT_EQ(s.tree().NodeText(usb), s.folder("mnt/usb"));
  EXPECT_EQ(s.dir->nodePicture(usb), 1);
  EXPECT_TRUE(s.tree().NodeExpanded(usb));
  EXPECT_FALSE(s.tree().NodeExpanded(s.tree().NodeRoot()));
  EXPECT_EQ(s.tree().SelectedNode(), s.tree().NodeChild(usb));
}

TEST(SelectDir, FilePictures) {
  struct Case {
    const char* name;
    int picture;
  };
  for (const Case c : std::vector<Case>{{"photo.jpg", 6},
                                        {"P.BMP", 6},
                                        {"a.gif", 6},
                                        {"setup.exe", 7},
                                        {"x.com", 7},
                                        {"help.hlp", 8},
                                        {"notes.txt", 9},
                                        {"report.doc", 9},
                                        {"README", 10},
                                        {"archive.tar.gz", 10},
                                        {"data.jpg.bak", 10}})
    EXPECT_EQ(picture_for_file(c.name), c.picture) << c.name;
}

TEST(SelectDir, BagRestoresTheFolderWithoutOpeningTheTree) {
  Selector s;
  s.dir->readProperties({{"Folder", s.folder("Data/deep/")}, {"ForeColor", 255u}});
  EXPECT_EQ(s.dir->Folder(), s.folder("Data/deep/"));
  EXPECT_FALSE(s.tree().NodeExpanded(s.tree().NodeRoot()));
  EXPECT_TRUE(s.reads.empty());
  const QVariantMap bag = s.dir->writeProperties();
  EXPECT_EQ(bag.value("Folder").toString(), s.folder("Data/deep/"));
  EXPECT_EQ(bag.value("ForeColor").toUInt(), 255u);
  EXPECT_FALSE(bag.contains("BorderStyle"));
}

TEST(SelectDir, ClickingAFolderOpensItAndChoosesIt) {
  Selector s;
  const int root = s.tree().NodeRoot();
  s.tree().setSelectedNode(root);
  EXPECT_TRUE(s.tree().NodeExpanded(root));
  s.tree().setSelectedNode(s.node("data/"));
  EXPECT_EQ(s.dir->Folder(), s.folder("data/"));
  const int photo = s.tree().NodeChild(s.node("data/"));
  ASSERT_EQ(s.tree().NodeText(photo), "photo.jpg");
  s.tree().setSelectedNode(photo);
  EXPECT_EQ(s.dir->Folder(), s.folder("data/"));  // a file chooses its folder
  s.tree().Collapse(root);
  EXPECT_EQ(s.dir->Folder(), QString::fromStdString(s.root + "/"));
}

}  // namespace
}  // namespace qel
