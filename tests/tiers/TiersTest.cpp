// SPDX-License-Identifier: GPL-3.0-or-later
// The tiers that docs/architecture.md states, checked against the tree: every `#include "X/..."`
// of a library's sources names its own folder or one the order puts below it, and the programs
// above the libraries (fuzz/, bench/, tools/) name only folders the order knows. A breach names
// the file, the line and the edge, so that the fix is a moved declaration, not a guess.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FixturePath.h"

namespace zembrin {
namespace {

namespace fs = std::filesystem;

// The version header the build writes (`zembrin/Version.h`) is no folder of the tree; anything
// may include it.
constexpr std::string_view kGeneratedFolder = "zembrin";
// Programs over the libraries: they may include any library and the tests' support.
const std::set<std::string> kProgramFolders = {"bench", "fuzz", "tools"};
// Programs may include the tests' support headers under this folder as well as any library.
constexpr std::string_view kTestsFolder = "tests";

// Which folders each folder may include: read from every chain of the form
// "`a` ← `b`/`c` ← `d`" in the document, each folder above the group before it; a folder may
// include what it stands above, through any number of steps of any chain.
class TierOrder {
 public:
  // Each chain match is split at "←" into groups, and each group's names, split by '/', become
  // folders above every folder in the previous group. For example, "`text` ← `market` ←
  // `pages`/`live`" sets market above text, and pages and live each above market, but not above
  // each other. \s covers line breaks, so a chain may wrap. Close then follows every step down.
  static TierOrder Read(const std::string& markdown) {
    TierOrder order;
    // At least one arrow is needed, so a backticked word outside a chain never becomes a folder.
    static const std::regex kChain(R"re((`[a-z]+`(/`[a-z]+`)*)(\s*←\s*`[a-z]+`(/`[a-z]+`)*)+)re");
    static const std::regex kName(R"re(`([a-z]+)`)re");
    for (auto chain = std::sregex_iterator(markdown.begin(), markdown.end(), kChain);
         chain != std::sregex_iterator(); ++chain) {
      std::vector<std::vector<std::string>> groups;
      const std::string text = chain->str();
      std::size_t start = 0;
      while (start <= text.size()) {
        const std::size_t arrow = text.find("←", start);
        const std::string group =
            text.substr(start, arrow == std::string::npos ? std::string::npos : arrow - start);
        std::vector<std::string> names;
        for (auto name = std::sregex_iterator(group.begin(), group.end(), kName);
             name != std::sregex_iterator(); ++name) {
          names.push_back((*name)[1].str());
        }
        groups.push_back(std::move(names));
        if (arrow == std::string::npos) break;
        // The arrow is a multi-byte character, so the step past it uses its byte length, not 1.
        start = arrow + std::string_view("←").size();
      }
      for (std::size_t at = 0; at < groups.size(); ++at) {
        for (const std::string& upper : groups[at]) {
          // Creating the entry makes the bottom folder of a chain known to Knows and Folders even
          // though nothing lies below it.
          order.below_[upper];  // known even when it is the bottom
          if (at == 0) continue;
          for (const std::string& lower : groups[at - 1]) order.below_[upper].insert(lower);
        }
      }
    }
    order.Close();
    return order;
  }

  bool Knows(const std::string& folder) const { return below_.contains(folder); }
  // A folder may always include itself. An unknown `from` is refused.
  bool MayInclude(const std::string& from, const std::string& to) const {
    if (from == to) return true;
    const auto found = below_.find(from);
    return found != below_.end() && found->second.contains(to);
  }
  std::set<std::string> Folders() const {
    std::set<std::string> folders;
    for (const auto& [folder, below] : below_) folders.insert(folder);
    return folders;
  }

 private:
  // Every step of every chain, followed to the bottom.
  void Close() {
    // Closure by repetition: each pass adds what the folders directly below can reach, until a
    // pass adds nothing. The sets only grow and are bounded by the folder count, so the loop ends.
    // The erase keeps a folder out of its own set if a chain loops.
    for (bool grew = true; grew;) {
      grew = false;
      for (auto& [folder, below] : below_) {
        std::set<std::string> reached = below;
        for (const std::string& lower : below) {
          const auto found = below_.find(lower);
          if (found != below_.end()) reached.insert(found->second.begin(), found->second.end());
        }
        reached.erase(folder);
        if (reached.size() != below.size()) {
          below = std::move(reached);
          grew = true;
        }
      }
    }
  }

  // Each folder known to the order, mapped to every folder it may include once closed; being a
  // sorted map, Folders returns names in order.
  std::map<std::string, std::set<std::string>> below_;
};

// One quoted include with a folder before its first '/', and its 1-based line.
struct ProjectInclude {
  int line = 0;
  std::string folder;  // "pages" of "pages/FlowTable.h"
  std::string header;  // "pages/FlowTable.h"
};

// The quoted includes with a folder in front, by line (1-based).
std::vector<ProjectInclude> ProjectIncludes(std::istream& source) {
  // Only quoted paths with a '/' match, and '#' and "include" may have spaces around them. '^'
  // anchors at the start of each line read, so an include written after "//" does not match.
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"(([A-Za-z0-9_.-]+)/[^"]*)")re");
  std::vector<ProjectInclude> includes;
  int number = 0;
  for (std::string line; std::getline(source, line);) {
    ++number;
    std::smatch match;
    if (std::regex_search(line, match, kInclude)) {
      includes.push_back({number, match[2].str(), match[1].str()});
    }
  }
  return includes;
}

// Reads the file's bytes whole; a file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two folders up from the fixtures path given by ZEMBRIN_TEST_FIXTURES.
fs::path SourceRoot() {
  return fs::path(ZEMBRIN_TEST_FIXTURES).parent_path().parent_path();
}

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp";
}

// Every breach under `root`: "pages/FlowPage.cpp:6: pages -> components (components/Pattern.h)".
std::vector<std::string> Breaches(const fs::path& root, const TierOrder& order) {
  std::vector<std::string> breaches;
  std::set<std::string> folders = order.Folders();
  folders.insert(kProgramFolders.begin(), kProgramFolders.end());
  for (const std::string& folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    const bool program = kProgramFolders.contains(folder);
    for (const fs::path& file : files) {
      std::ifstream source(file, std::ios::binary);
      for (const ProjectInclude& include : ProjectIncludes(source)) {
        if (include.folder == kGeneratedFolder || include.folder == folder) continue;
        const bool allowed = program
                                 ? order.Knows(include.folder) || include.folder == kTestsFolder ||
                                       kProgramFolders.contains(include.folder)
                                 : order.MayInclude(folder, include.folder);
        if (allowed) continue;
        breaches.push_back(fs::relative(file, root).string() + ":" + std::to_string(include.line) +
                           ": " + folder + " -> " + include.folder + " (" + include.header + ")");
      }
    }
  }
  return breaches;
}

// Every library's links: "components/CMakeLists.txt: zembrin_controls (components) links
// zembrin_views (views)" for a link the order does not allow.
std::vector<std::string> LinkBreaches(const fs::path& root, const TierOrder& order) {
  static const std::regex kLibrary(R"re(add_library\((zembrin_\w+))re");
  // "[^)]*" runs across lines up to the first ')', so a link list split over several lines is read
  // whole; PUBLIC and PRIVATE do not match kTarget.
  static const std::regex kLinks(R"re(target_link_libraries\((zembrin_\w+)([^)]*)\))re");
  static const std::regex kTarget(R"re(zembrin_\w+)re");
  std::map<std::string, std::string> folderOf;
  std::map<std::string, std::string> lists;
  for (const std::string& folder : order.Folders()) {
    const fs::path path = root / folder / "CMakeLists.txt";
    if (!fs::is_regular_file(path)) continue;
    lists[folder] = ReadFile(path);
    // A reference into a std::map stays valid as further folders are inserted, so `text` can point
    // at the stored copy.
    const std::string& text = lists[folder];
    for (auto found = std::sregex_iterator(text.begin(), text.end(), kLibrary);
         found != std::sregex_iterator(); ++found) {
      folderOf[(*found)[1].str()] = folder;
    }
  }
  std::vector<std::string> breaches;
  for (const auto& [folder, text] : lists) {
    for (auto links = std::sregex_iterator(text.begin(), text.end(), kLinks);
         links != std::sregex_iterator(); ++links) {
      const std::string target = (*links)[1].str();
      if (!folderOf.contains(target)) continue;  // a program of the folder, not its library
      const std::string listed = (*links)[2].str();
      for (auto dependency = std::sregex_iterator(listed.begin(), listed.end(), kTarget);
           dependency != std::sregex_iterator(); ++dependency) {
        const auto lower = folderOf.find(dependency->str());
        if (lower == folderOf.end() || order.MayInclude(folder, lower->second)) continue;
        breaches.push_back(folder + "/CMakeLists.txt: " + target + " (" + folder + ") links " +
                           lower->first + " (" + lower->second + ")");
      }
    }
  }
  return breaches;
}

TEST(TierOrder, FollowsEveryChainDownAndNothingElse) {
  // The second chain wraps a line; `pages` and `live` share a group; `web` and `market` sit in
  // separate chains; "backticks" stands in no chain. The rows below check that none of these give
  // an edge.
  const TierOrder order = TierOrder::Read(
      "Dependencies: `text` ← `market` ← `pages`/`live` ← `views` ← `shell`.\n"
      "Beside them, `text` ← `web` ←\n`sim` ← `shell`.\n"
      "A word in `backticks` that is in no chain names no tier.\n");
  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } kEdges[] = {
      {"market", "text", true},     {"views", "text", true},       {"shell", "sim", true},
      {"shell", "web", true},       {"sim", "text", true},         {"pages", "pages", true},
      {"text", "market", false},    {"pages", "live", false},      {"live", "pages", false},
      {"views", "sim", false},      {"sim", "market", false},      {"market", "web", false},
      {"backticks", "text", false}, {"shell", "backticks", false},
  };
  for (const auto& edge : kEdges) {
    EXPECT_EQ(order.MayInclude(edge.from, edge.to), edge.allowed) << edge.from << " -> " << edge.to;
  }
  EXPECT_EQ(order.Folders(), (std::set<std::string>{"live", "market", "pages", "shell", "sim",
                                                    "text", "views", "web"}));
}

TEST(ProjectIncludes, ReadsQuotedIncludesWithAFolderOnly) {
  std::istringstream source(
      "#include <vector>\n"
      "#include \"pages/FlowTable.h\"\n"
      "#include \"FixturePath.h\"\n"
      "  #  include \"web/FetchPage.h\"  // indented under a condition\n"
      "// #include \"views/FlowView.h\" mentioned in a comment\n");
  const std::vector<ProjectInclude> includes = ProjectIncludes(source);
  ASSERT_EQ(includes.size(), 2u);
  EXPECT_EQ(includes[0].line, 2);
  EXPECT_EQ(includes[0].folder, "pages");
  EXPECT_EQ(includes[1].line, 4);
  EXPECT_EQ(includes[1].header, "web/FetchPage.h");
}

// A small tree with includes and links of each kind shows that a breach is found and named.
TEST(Breaches, NameTheFileTheLineAndTheEdge) {
  // Earlier contents of the folder are removed first, so leftover files cannot add breaches.
  const fs::path root = fs::path(::testing::TempDir()) / "zembrin-tiers-tree";
  fs::remove_all(root);
  const auto write = [&](const std::string& name, const std::string& text) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << text;
  };
  write("text/Text.h", "#pragma once\n#include \"zembrin/Version.h\"\n");
  write("pages/Table.h", "#pragma once\n#include \"text/Text.h\"\n#include \"views/View.h\"\n");
  write("views/View.cpp", "#include \"pages/Table.h\"\n#include \"views/View.h\"\n");
  write("fuzz/Fuzz.cpp",
        "#include \"views/View.h\"\n#include \"tests/support/X.h\"\n"
        "#include \"elsewhere/Y.h\"\n");
  const TierOrder order = TierOrder::Read("`text` ← `pages` ← `views`");
  EXPECT_EQ(Breaches(root, order),
            (std::vector<std::string>{"fuzz/Fuzz.cpp:3: fuzz -> elsewhere (elsewhere/Y.h)",
                                      "pages/Table.h:3: pages -> views (views/View.h)"}));
  // zembrin_text is allowed, and zembrin_options maps to no folder and is skipped, so
  // zembrin_views is the one breach. The viewer executable links views but is no library, so it is
  // not checked.
  write("pages/CMakeLists.txt",
        "add_library(zembrin_pages STATIC Table.cpp)\n"
        "target_link_libraries(zembrin_pages\n  PUBLIC zembrin_text\n"
        "  PRIVATE zembrin_options zembrin_views)\n");
  write("views/CMakeLists.txt",
        "add_library(zembrin_views STATIC View.cpp)\n"
        "target_link_libraries(zembrin_views PUBLIC zembrin_pages)\n"
        "add_executable(viewer main.cpp)\n"
        "target_link_libraries(viewer PRIVATE zembrin_views)\n");
  write("text/CMakeLists.txt", "add_library(zembrin_text STATIC Text.cpp)\n");
  EXPECT_EQ(LinkBreaches(root, order),
            (std::vector<std::string>{
                "pages/CMakeLists.txt: zembrin_pages (pages) links zembrin_views (views)"}));
  fs::remove_all(root);
}

// Members initialize in declaration order, so `root` must stay above `order`, which reads the
// document under it.
class TheTree : public ::testing::Test {
 protected:
  const fs::path root = SourceRoot();
  const TierOrder order = TierOrder::Read(ReadFile(root / "docs" / "architecture.md"));
};

// Breaches walks only folders the order knows, so a library folder left out of the document would
// go unchecked; this test fails for any such folder.
TEST_F(TheTree, PlacesEveryLibraryFolderInTheOrder) {
  ASSERT_TRUE(fs::is_regular_file(root / "docs" / "architecture.md")) << root;
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string folder = entry.path().filename().string();
    if (!entry.is_directory() || kProgramFolders.contains(folder) || folder == kTestsFolder) {
      continue;
    }
    const fs::path lists = entry.path() / "CMakeLists.txt";
    if (!fs::is_regular_file(lists) || ReadFile(lists).find("add_library(") == std::string::npos) {
      continue;
    }
    EXPECT_TRUE(order.Knows(folder))
        << folder << "/ builds a library but docs/architecture.md places it in no tier";
  }
}

TEST_F(TheTree, IncludesOnlyDownTheTiers) {
  // If the document could not be read, the order is empty and no library folder would be checked,
  // so the test stops first.
  ASSERT_TRUE(order.Knows("text") && order.Knows("shell")) << "no tier order read";
  for (const std::string& breach : Breaches(root, order)) ADD_FAILURE() << breach;
}

// The build holds the includes to the order only while each library links down it.
TEST_F(TheTree, LinksOnlyDownTheTiers) {
  ASSERT_TRUE(order.Knows("text") && order.Knows("shell")) << "no tier order read";
  for (const std::string& breach : LinkBreaches(root, order)) ADD_FAILURE() << breach;
}

}  // namespace
}  // namespace zembrin
