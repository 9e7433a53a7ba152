/*
 * Checks the rules for DOS names on plain strings and numbers, with no files made: wildcard
 * matching, the attribute filter of a search, which host names DOS can see, and how a path is
 * split. The first two tests run tables of cases and print the one that fails. The path test fills
 * one result object again and again, so its checks must follow the call they belong to.
 */
#include "platform/dos/names.h"

#include <gtest/gtest.h>

#include "platform/dos/dos.h"

using platform::Byte;
using platform::Word;

using namespace platform::dos;

TEST(DosNames, WildcardsMatchNameAndExtensionApartWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Pattern and name are each split into name and extension, and both parts must match. X.BAK.OLD
  // has the extension OLD, so *.BAK misses it; a name without a dot has an empty extension, which
  // a star accepts and INT does not.
  const Case cases[] = {
      {"*.INT", "client.int", true},
      {"*.int", "CLIENT.INT", true},
      {"*.INT", "client.intx", false},
      {"*.INT", "my.intake.int", true},     // the extension is what follows the last dot
      {"*.INT", "int", false},
      {"*.*", "README", true},              // "*.*" matches names without extension too
      {"*.*", "a.b.c", true},
      {"*", "README", true},
      {"*", "README.TXT", false},           // no dot: the extension must be empty
      {"*.", "README", true},
      {"*.", "README.TXT", false},
      {"FO?", "FOO", true},
      {"FO?", "FO", true},                   // a '?' at the end of its part may match nothing
      {"FO?", "FOOD", false},
      {"F?O", "FO", false},                 // but not in the middle
      {"?.BAK", "X.BAK", true},
      {"??????.TXT", "AB.TXT", true},
      {"A*B", "AXXB", true},                // '*' goes on matching inside its part
      {"A*B", "AXXC", false},
      {"*.B?K", "X.BAK", true},
      {"*.B?K", "X.BK", false},
      {"TFG.FIL", "Tfg.Fil", true},
      {"TFG.FIL", "TFG.FI", false},
      {"CORVLAN.EXE", "corvlan.exe", true},
      {"*.BAK", "X.BAK.OLD", false},
      {".INT", ".int", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
  }
}

TEST(DosNames, SearchAttributeRules) {
  struct Case {
    Byte attributes;
    Word mask;
    bool matches;
  };
  // Hidden, system and directory are the bits that count: each one an entry has must also be in
  // the mask. An entry both hidden and system is therefore not found with kHidden alone. The label
  // bit turns files away only when it is the whole mask; 0x3F holds it too and still finds them.
  const Case cases[] = {
      {kArchive, 0, true},                      // ordinary files always match
      {kArchive | kReadOnly, 0, true},          // read-only and archive do not count
      {kArchive | kReadOnly, kArchive, true},
      {kArchive | kHidden, 0, false},
      {kArchive | kHidden, kHidden, true},
      {kArchive | kSystem, kHidden, false},
      {kArchive | kHidden | kSystem, kHidden, false},
      {kArchive | kHidden | kSystem, kHidden | kSystem, true},
      {kDirectory, kArchive, false},
      {kDirectory, kDirectory, true},
      {kDirectory | kHidden, kDirectory, false},
      {kArchive, kDirectory, true},             // asking for directories finds files too
      {kDirectory | kHidden | kSystem, 0xFFFF, true},
      {kArchive, 0x3F, true},
      {kArchive, kVolumeLabel, false},          // the volume label alone, and there is none
      {kDirectory, kVolumeLabel, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesSearchAttributes(c.attributes, c.mask), c.matches)
        << "attributes " << int{c.attributes} << " mask " << c.mask;
  }
}

TEST(DosNames, HostNamesThatNoDosPathCouldNameAreInvisible) {
  EXPECT_TRUE(VisibleHostName("client.int"));
  EXPECT_TRUE(VisibleHostName("a name with blanks and a long tail.text"));
  EXPECT_TRUE(VisibleHostName(".hidden"));
  // Each of these holds a separator, a drive colon, a wildcard or a control character, or is one
  // of the two dot entries.
  for (const char* invisible : {"a\\b", "..\\..\\etc", "c:x", "star*", "what?", "bell\a", "tab\tname", "del\x7f", ".", ".."}) {
    EXPECT_FALSE(VisibleHostName(invisible)) << invisible;
  }
}

TEST(DosNames, PathsSplitAtBothSeparatorsWithAnOptionalDrive) {
  // Reused on purpose: a later parse must clear what an earlier one set, such as absolute.
  DosPath p;
  ASSERT_EQ(ParseDosPath("d:\\Data\\\\x.txp", p), kOk);
  // Drives count from A as 0, so d: is 3, in either case of the letter.
  EXPECT_EQ(p.drive, 3);
  EXPECT_TRUE(p.driveGiven);
  EXPECT_TRUE(p.absolute);
  EXPECT_EQ(p.components, (std::vector<std::string>{"Data", "x.txp"}));

  // Without a drive the path is on C. The "." stays a component, as parsing does not resolve dots.
  ASSERT_EQ(ParseDosPath(".\\SYS/UserID.Fil", p), kOk);
  EXPECT_EQ(p.drive, kDriveC);
  EXPECT_FALSE(p.absolute);
  EXPECT_EQ(p.components, (std::vector<std::string>{".", "SYS", "UserID.Fil"}));

  ASSERT_EQ(ParseDosPath("A:*.BAK", p), kOk);
  EXPECT_EQ(p.drive, 0);
  EXPECT_FALSE(p.absolute);

  ASSERT_EQ(ParseDosPath("SUB\\", p), kOk);
  EXPECT_TRUE(p.trailingSeparator);

  // No path at all, a second colon, a drive that is no letter and a control character all give the
  // same error.
  EXPECT_EQ(ParseDosPath("", p), kPathNotFound);
  EXPECT_EQ(ParseDosPath("a:b:c", p), kPathNotFound);
  EXPECT_EQ(ParseDosPath("1:x", p), kPathNotFound);
  EXPECT_EQ(ParseDosPath("bad\x01name", p), kPathNotFound);
  EXPECT_EQ(UpperName("Tfg.Fil"), "TFG.FIL");
  EXPECT_TRUE(SameName("UserID.Fil", "USERID.FIL"));
  EXPECT_FALSE(SameName("\xe9t\xe9", "\xc9T\xc9"));  // only ASCII letters fold
}
