/*
 * Tests the recipe search, first its word splitting and byte folding, then whole scans of record
 * files that a helper builds under two book names. The fixture runs a fresh PowerSearch per query,
 * collects every hit through onHit in scan order and checks the hit titles together with
 * scannedCount and foundCount. The cases cover titles, accented letters, energy per serving,
 * points, marks, pictures, ingredient lines, text fields, categories and stopping early. A derived
 * fixture writes damaged record bytes and checks that the scan skips each bad record, counts it in
 * damagedCount and still finds the records after it.
 */
#include "recipes/power_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/numbers.h"
#include "recipedb/record_file.h"
#include "search_books.h"
#include "services/charsets.h"
#include "services/tools_module.h"
#include "view_env.h"

namespace tav {
namespace {

using test::Dish;
using test::Line;

// Quotes make one phrase, a leading "!" stays on its word, and blanks, commas and semicolons
// separate words. An unclosed quote runs to the end of the text, and a text of separators alone
// gives no words.
TEST(SplitSearchWords, WordsPhrasesAndSeparators) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"Kuchen !Apfel", {"Kuchen", "!Apfel"}},
      {"\"Apfel Kuchen\" Torte", {"Apfel Kuchen", "Torte"}},
      {"Ei;Mehl,Zucker  Salz", {"Ei", "Mehl", "Zucker", "Salz"}},
      // Text before an opening quote is dropped, so "!" before a phrase is lost with it.
      {"x\"y z\"", {"y z"}},
      {"!\"rote Bete\"", {"rote Bete"}},
      {"\"!rote Bete\"", {"!rote Bete"}},
      {"\"offen bis zum Ende", {"offen bis zum Ende"}},
      {" ,; ", {}},
      {"", {}},
  };
  // Streaming the case text into the message names the case that failed.
  for (const Case& c : cases) EXPECT_EQ(SplitSearchWords(c.text), c.words) << c.text;
}

TEST(FoldSearchText, FoldsEveryByteAsTheLetterCaseTable) {
  // Lengths around the sixteen-byte steps, so both the block and the tail path see every byte.
  for (size_t length : {1u, 15u, 16u, 17u, 256u, 300u}) {
    std::string text(length, '\0');
    // Seven and 256 share no factor, so lengths 256 and 300 run through every byte value. The
    // other lengths hit the tail path after zero or one sixteen-byte block.
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>((i * 7 + length) & 0xFF);
    std::string folded = text;
    FoldSearchText(folded.data(), folded.size());
    // FoldSearchText works in place and must give exactly what UpperCaseAnsi gives for the same
    // bytes.
    EXPECT_EQ(folded, UpperCaseAnsi(text)) << length;
  }
}

class PowerSearchBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The decimal comma lets stored values such as "999,5" and "7,5" keep their fractions.
    // TearDown puts '.' back so other tests see the default.
    SetDecimalSep(',');
    // The context points at this fixture's tools, whose log file LogText in the damaged-book tests
    // reads.
    ctx().tools = &tools;
  }
  void TearDown() override { SetDecimalSep('.'); }

  // Titles of the hits over the two books, in scan order.
  std::vector<std::string> Find(const PowerSearchCriteria& c) {
    // Hauptbuch is always searched before Zweitbuch, which fixes the order of the returned titles.
    PowerSearch ps(c);
    hits.clear();
    ps.onHit = [this](const REZINDEX& e) { hits.push_back(e); };
    for (const char* book : {"Hauptbuch", "Zweitbuch"})
      EXPECT_TRUE(ps.SearchBook(b.Bok(book), b.IdOf(book)));
    // Each query makes a new PowerSearch, so scanned counts records over both books for this query
    // alone.
    scanned = ps.scannedCount;
    // Every hit must reach onHit exactly once.
    EXPECT_EQ(ps.foundCount, static_cast<int>(hits.size()));
    std::vector<std::string> titles;
    for (const REZINDEX& e : hits) titles.push_back(e.Title());
    return titles;
  }
  std::vector<std::string> FindTitle(const std::string& words) {
    PowerSearchCriteria c;
    c.title = words;
    return Find(c);
  }

  test::SearchBooks b;
  TToolsMod tools;
  std::vector<REZINDEX> hits;
  int scanned = 0;
};

TEST_F(PowerSearchBooks, TitleWordsOverTwoBooksWithExclusion) {
  b.Put("Hauptbuch", Dish("Marmorkuchen"));
  b.Put("Hauptbuch", Dish("Apfelkuchen"));
  b.Put("Hauptbuch", Dish("Zwiebelsuppe"));
  const REZINDEX old = b.Put("Zweitbuch", Dish("Kirschkuchen vom Blech"));
  // The first Kirschkuchen record is superseded and then put again, so only the newer copy is
  // live.
  b.Supersede("Zweitbuch", old);
  const REZINDEX now = b.Put("Zweitbuch", Dish("Kirschkuchen vom Blech"));
  b.Put("Zweitbuch", Dish("KUCHEN MIT APFEL"));

  // Every word must occur and no "!" word may occur, ignoring case. Apfelkuchen and "KUCHEN MIT
  // APFEL" hold APFEL, and Zwiebelsuppe holds no KUCHEN.
  EXPECT_EQ(FindTitle("Kuchen !Apfel"),
            (std::vector<std::string>{"Marmorkuchen", "Kirschkuchen vom Blech"}));
  // The superseded record is neither found nor counted.
  EXPECT_EQ(scanned, 5);
  // The second hit comes from Zweitbuch and must carry the index data of the live copy, not the
  // superseded one.
  const REZINDEX& hit = hits[1];
  EXPECT_EQ(hit.bookId, b.IdOf("Zweitbuch"));
  EXPECT_EQ(hit.number, now.number);
  EXPECT_EQ(hit.offset, now.offset);
  EXPECT_EQ(hit.length, now.length);
  EXPECT_EQ(hit.deleted, 0);
  EXPECT_EQ(hit.rewriteCount, 0);

  // Case counts when asked: the record's title stays as stored in the hit.
  PowerSearchCriteria c;
  c.title = "kuchen";
  c.caseSensitive = true;
  // Case-sensitive "kuchen" misses "KUCHEN MIT APFEL" but finds the three titles that spell it in
  // lower case.
  EXPECT_EQ(Find(c),
            (std::vector<std::string>{"Marmorkuchen", "Apfelkuchen", "Kirschkuchen vom Blech"}));
  // A quoted phrase matches with its inner blank.
  EXPECT_EQ(FindTitle("\"vom Blech\""), std::vector<std::string>{"Kirschkuchen vom Blech"});
  // A semicolon separates two words that must both occur, and no title holds both.
  EXPECT_EQ(FindTitle("Blech;Apfel").size(), 0u);
}

// Each title is searched with its letters in the other case (e.g. 0xC8 for 0xE8), so the folding
// has to cover bytes above 0x7F.
TEST_F(PowerSearchBooks, AccentedLettersMatchWhateverTheirCase) {
  b.Put("Hauptbuch", Dish("cr\xE8me br\xFBl\xE9"
                          "e"));  // crème brûlée
  b.Put("Hauptbuch", Dish("Stra\xDF"
                          "enkuchen"));         // Straßenkuchen
  b.Put("Hauptbuch", Dish("Jalape\xF1o-Dip"));  // Jalapeño
  EXPECT_EQ(FindTitle("CR\xC8ME BR\xDBL\xC9"
                      "E"),
            std::vector<std::string>{"cr\xE8me br\xFBl\xE9"
                                     "e"});
  EXPECT_EQ(FindTitle("stra\xDF"
                      "en"),
            std::vector<std::string>{"Stra\xDF"
                                     "enkuchen"});
  EXPECT_EQ(FindTitle("JALAPE\xD1O"), std::vector<std::string>{"Jalape\xF1o-Dip"});
}

TEST_F(PowerSearchBooks, EnergyPerServing) {
  // Builds a record whose energy is compared per serving. For example, 1800 with 4 servings gives
  // 450.
  auto withEnergy = [](const char* title, int servings, std::vector<REZSTOFFMENGE> n) {
    REZBLOCK r = Dish(title);
    r.servings = servings;
    r.nutrients = std::move(n);
    return r;
  };
  b.Put("Hauptbuch", withEnergy("Leicht", 4, {test::Nutrient("GCAL", "1800")}));
  b.Put("Hauptbuch", withEnergy("Schwer", 4, {test::Nutrient("GCAL", "2400")}));
  b.Put("Hauptbuch",
        withEnergy("Nur Kilojoule", 1, {test::Nutrient("ZF", "3"), test::Nutrient("GJ", "4184")}));
  b.Put("Hauptbuch", withEnergy("Ohne Energie", 1, {test::Nutrient("ZF", "3")}));
  // The values per serving are 450, 600, 4184 kJ (about 999.8 kcal), none, and 999.5 / 2 = 499.75.
  b.Put("Hauptbuch", withEnergy("Komma", 2, {test::Nutrient("GCAL", "999,5")}));

  PowerSearchCriteria c;
  c.energyLimitKcal = 500;
  // Of the two records that pass, Komma passes only because its fraction is kept. The record
  // without any energy value is never found.
  EXPECT_EQ(Find(c), (std::vector<std::string>{"Leicht", "Komma"}));
  // 4184 kJ are about 999.8 kcal.
  c.energyLimitKcal = 999.9;
  EXPECT_EQ(Find(c), (std::vector<std::string>{"Leicht", "Schwer", "Nur Kilojoule", "Komma"}));
  c.energyLimitKcal = 999.7;
  // With the limit at 999.7, the kJ record at about 999.8 now falls out.
  EXPECT_EQ(Find(c), (std::vector<std::string>{"Leicht", "Schwer", "Komma"}));
  // A stored value with a decimal comma counts with its fraction: 499.75 per serving.
  c.energyLimitKcal = 499.7;
  EXPECT_EQ(Find(c), (std::vector<std::string>{"Leicht"}));
}

TEST_F(PowerSearchBooks, PointsMarkAndPicture) {
  REZBLOCK three = Dish("Drei Punkte");
  // Points are stored as text, so "7,5" depends on the decimal comma set in SetUp.
  three.points = "3";
  REZBLOCK seven = Dish("Sieben Punkte");
  seven.points = "7,5";
  seven.flags = kRecipeMarked;
  REZBLOCK none = Dish("Ohne Punkte");  // its rating list still holds Q and D
  none.pictures.push_back({'F', "bild.jpg"});
  REZBLOCK menu = Dish("Men\xFC");
  menu.flags = kRecipeMenu;
  for (REZBLOCK* r : {&three, &seven, &none, &menu}) b.Put("Hauptbuch", *r);

  PowerSearchCriteria c;
  c.points = 5;
  // Mode 0 keeps records below 5, and records with no points set count among them. Mode 2 keeps
  // those above 5, and mode 1 those equal to 7.5.
  c.pointsCompare = 0;
  EXPECT_EQ(Find(c), (std::vector<std::string>{"Drei Punkte", "Ohne Punkte", "Men\xFC"}));
  c.pointsCompare = 2;
  EXPECT_EQ(Find(c), std::vector<std::string>{"Sieben Punkte"});
  c.points = 7.5;
  c.pointsCompare = 1;
  EXPECT_EQ(Find(c), std::vector<std::string>{"Sieben Punkte"});

  PowerSearchCriteria marked;
  marked.marked = true;
  // Only kRecipeMarked counts as marked, and the kRecipeMenu flag does not.
  EXPECT_EQ(Find(marked), std::vector<std::string>{"Sieben Punkte"});
  PowerSearchCriteria picture;
  picture.picture = true;
  // Only the record with an entry in its picture list is found.
  EXPECT_EQ(Find(picture), std::vector<std::string>{"Ohne Punkte"});
}

TEST_F(PowerSearchBooks, IngredientsAllAnyNone) {
  b.Put("Hauptbuch",
        Dish("Brot", "Backen.", {Line("500", "g", "Weizenmehl"), Line("1", "TL", "Salz")}));
  b.Put("Hauptbuch",
        Dish("Omelett", "Braten.", {Line("3", "", "Eier"), Line("1", "Prise", "Salz")}));
  b.Put("Hauptbuch", Dish("Salat", "Mischen.", {Line("1", "", "Gurke")}));

  PowerSearchCriteria all;
  // allAnd needs every word in some ingredient line: Brot has Salz but no Eier.
  all.allAnd = true;
  all.andWords = {"Salz", "Eier"};
  EXPECT_EQ(Find(all), std::vector<std::string>{"Omelett"});
  // A word inside a longer one counts: EI is found in WEIZEN.
  PowerSearchCriteria one;
  one.oneAnd = true;
  // oneAnd needs any one word, and "ei" is found inside WEIZENMEHL as well as EIER.
  one.andWords = {"ei"};
  EXPECT_EQ(Find(one), (std::vector<std::string>{"Brot", "Omelett"}));
  PowerSearchCriteria notAny;
  // oneNot keeps only records whose lines hold none of the words.
  notAny.oneNot = true;
  notAny.notWords = {"Salz"};
  EXPECT_EQ(Find(notAny), std::vector<std::string>{"Salat"});
  // The words of the unticked box do not count.
  PowerSearchCriteria off;
  off.andWords = {"Gurke"};
  // With no box ticked the words are ignored and all three records are found.
  EXPECT_EQ(Find(off).size(), 3u);
  // Amount and unit are part of the lines' text.
  PowerSearchCriteria unit;
  unit.oneAnd = true;
  unit.andWords = {"PRISE"};
  EXPECT_EQ(Find(unit), std::vector<std::string>{"Omelett"});
}

TEST_F(PowerSearchBooks, TextRemarksKeywordsAuthorSource) {
  REZBLOCK a = Dish("Eintopf", "Langsam schmoren.");
  a.remarks.push_back({"Schmeckt aufgew\xE4rmt besser", "Oma"});
  a.hint = "deftig, Winter";
  a.createdBy = "Anna Koch";
  a.source = "Kochheft 3";
  REZBLOCK c2 = Dish("Suppe", "Kurz aufkochen.");
  c2.source = "Zeitschrift";
  b.Put("Hauptbuch", a);
  b.Put("Hauptbuch", c2);

  struct Case {
    // A member pointer lets one loop fill a different criteria field in each case.
    std::string PowerSearchCriteria::*field;
    const char* words;
    std::vector<std::string> titles;
  };
  // The text criterion covers the preparation text and the remarks, so "!besser" drops Eintopf
  // through its remark. The keyword criterion searches hint, author searches createdBy, and source
  // searches source.
  const Case cases[] = {
      {&PowerSearchCriteria::text, "AUFGEW\xC4RMT", {"Eintopf"}},
      {&PowerSearchCriteria::text, "auf !schmoren", {"Suppe"}},
      {&PowerSearchCriteria::text, "!besser", {"Suppe"}},
      {&PowerSearchCriteria::keyword, "winter", {"Eintopf"}},
      {&PowerSearchCriteria::author, "koch", {"Eintopf"}},
      {&PowerSearchCriteria::source, "heft !zeit", {"Eintopf"}},
      {&PowerSearchCriteria::source, "Zeit", {"Suppe"}},
  };
  for (const Case& k : cases) {
    PowerSearchCriteria c;
    c.*k.field = k.words;
    EXPECT_EQ(Find(c), k.titles) << k.words;
  }
}

// A word is found at every place of a field (the end of a title too), whatever its length, and a
// word that differs in one inner byte is not (the search looks at sixteen places at a time).
TEST_F(PowerSearchBooks, AWordIsFoundAtEveryPlaceOfItsFieldAndOnlyWhole) {
  const std::string filler = "Die Zwiebeln in Butter glasig d\xFCnsten, dann abl\xF6schen. ";
  for (const std::string word :
       {"Q", "QZ", "QXZ", "QUARKSPEISEZ", "QUARKSPEISEMITZIMTZ", "QUARKSPEISEMITZIMTUNDZUCKERZ"}) {
    SCOPED_TRACE(word);
    test::SearchBooks books;
    std::vector<std::string> expected;
    for (size_t at = 0; at <= 40; ++at) {
      // The tail taken after the word is (at * 7) % 23 bytes long, so the word's distance to the
      // end of the text varies from 0 to 22.
      const std::string text = filler.substr(0, at) + word + filler.substr(0, (at * 7) % 23);
      expected.push_back("Treffer " + std::to_string(at));
      books.Put("Hauptbuch", Dish(expected.back(), text));
      std::string near = text;
      // Changing the middle byte turns, for example, "QXZ" at 0 into "Q-Z". Words shorter than
      // three bytes get filler alone as their near miss.
      if (word.size() >= 3) near[at + word.size() / 2] = '-';  // one inner byte differs
      books.Put("Hauptbuch",
                Dish("Beinahe " + std::to_string(at), word.size() >= 3 ? near : filler));
    }
    // In the titles the word ends its field.
    std::vector<std::string> titled;
    // Title records end with the word at 21 different offsets.
    for (size_t at = 0; at <= 20; ++at) {
      titled.push_back(filler.substr(0, at) + word);
      books.Put("Zweitbuch", Dish(titled.back()));
      std::string near = titled.back();
      if (word.size() >= 3) near[at + word.size() / 2] = '-';
      if (word.size() >= 3) books.Put("Zweitbuch", Dish(near));
    }
    for (const bool inTitle : {false, true}) {
      PowerSearchCriteria c;
      (inTitle ? c.title : c.text) = word;
      PowerSearch ps(c);
      std::vector<std::string> titles;
      ps.onHit = [&titles](const REZINDEX& e) { titles.push_back(e.Title()); };
      const char* book = inTitle ? "Zweitbuch" : "Hauptbuch";
      ps.SearchBook(books.Bok(book), books.IdOf(book));
      // Equality with the "Treffer" list alone means every placed word was found and no "Beinahe"
      // record was.
      EXPECT_EQ(titles, inTitle ? titled : expected);
    }
  }
}

TEST_F(PowerSearchBooks, AnyNumberOfCategories) {
  for (uint16_t id = 1; id <= 14; ++id) {
    REZBLOCK r = Dish("Gattung " + std::to_string(id));
    // Each record holds its id only in the last of the ten category slots.
    r.categories[9] = id;
    b.Put("Hauptbuch", r);
  }
  PowerSearchCriteria c;
  for (uint16_t id = 2; id <= 14; id += 1) c.categories.push_back(id);
  // A record matches when any listed id is in its slots, so ids 2 to 14 find 13 of the 14 records.
  EXPECT_EQ(Find(c).size(), 13u);
  c.categories = {14};
  EXPECT_EQ(Find(c), std::vector<std::string>{"Gattung 14"});
}

TEST_F(PowerSearchBooks, LongTitleIsCutToTheIndexWidth) {
  const std::string title(70, 'K');
  b.Put("Hauptbuch", Dish(title));
  // A 70-byte title comes back as its first 59 bytes.
  EXPECT_EQ(FindTitle("kkk"), std::vector<std::string>{title.substr(0, 59)});
}

TEST_F(PowerSearchBooks, StoppingEndsTheScanAfterTheCurrentRecord) {
  for (int i = 0; i < 5; ++i) b.Put("Hauptbuch", Dish("Kuchen " + std::to_string(i)));
  PowerSearchCriteria c;
  c.title = "kuchen";
  PowerSearch ps(c);
  int looked = 0;
  // keepGoing returns true once and then false, so the scan stops with two hits and SearchBook
  // returns false.
  ps.keepGoing = [&looked] { return ++looked < 2; };
  EXPECT_FALSE(ps.SearchBook(b.Bok("Hauptbuch"), b.IdOf("Hauptbuch")));
  EXPECT_EQ(ps.foundCount, 2);
  // A missing file adds nothing and goes on.
  PowerSearch other(c);
  // A file that does not exist yields true and no scanned records.
  EXPECT_TRUE(other.SearchBook(b.Data() + "Fehlt.bok", 1));
  EXPECT_EQ(other.scannedCount, 0);
}

// Damaged record files: the scan never loops and never ends early on a length it cannot use.
class DamagedBook : public PowerSearchBooks {
 protected:
  // The bytes of a record of that title, as the store codes it.
  static std::string Record(const std::string& title, const std::string& text = "x") {
    REZBLOCK r = Dish(title, text);
    r.number = 1;
    std::string bytes;
    // The record is encoded exactly as the store would write it.
    EncodeRecipeRecord(r, bytes);
    return bytes;
  }
  static void SetLength(std::string& record, int32_t length) {
    // The record's length field sits at byte 11, in host byte order.
    std::memcpy(record.data() + 11, &length, 4);
  }
  std::vector<std::string> Scan(const std::string& bytes) {
    // Each scan overwrites Kaputt.bok and searches it under book id 7.
    test::WriteAll(b.Data() + "Kaputt.bok", bytes);
    PowerSearchCriteria c;
    c.title = "kuchen";
    PowerSearch ps(c);
    hits.clear();
    ps.onHit = [this](const REZINDEX& e) { hits.push_back(e); };
    EXPECT_TRUE(ps.SearchBook(b.Data() + "Kaputt.bok", 7));
    damaged = ps.damagedCount;
    std::vector<std::string> titles;
    for (const REZINDEX& e : hits) titles.push_back(e.Title());
    return titles;
  }
  std::string LogText() const { return test::ReadAll(tools.LogFilePath()); }
  int damaged = 0;
};

TEST_F(DamagedBook, LengthOfZeroOrLessIsSkippedWithALogLine) {
  // A length of 10 cannot even cover the 15 bytes up to the end of the length field itself.
  for (int32_t bad : {0, -5, 10}) {
    std::string zero = Record("Nullkuchen");
    SetLength(zero, bad);
    const std::string bytes =
        RecordFileHeader() + Record("Erster Kuchen") + zero + Record("Zweiter Kuchen");
    EXPECT_EQ(Scan(bytes), (std::vector<std::string>{"Erster Kuchen", "Zweiter Kuchen"})) << bad;
    EXPECT_EQ(damaged, 1) << bad;
    // The last hit's offset is the exact start of the final record, so the scan picks up again on
    // a record boundary.
    EXPECT_EQ(hits[1].offset, static_cast<int32_t>(bytes.size() - Record("Zweiter Kuchen").size()));
  }
  EXPECT_NE(LogText().find("Kaputt.bok: record at byte"), std::string::npos);
}

TEST_F(DamagedBook, LengthPastTheFileIsSkipped) {
  std::string far = Record("Fernkuchen");
  // A length of 1 << 30 reaches far past the end of the file.
  SetLength(far, 1 << 30);
  // A '#' inside a text is no record start: the scan picks up at the next whole record.
  const std::string bytes =
      RecordFileHeader() + far + Record("Raute", "Text mit # darin") + Record("Letzter Kuchen");
  EXPECT_EQ(Scan(bytes), std::vector<std::string>{"Letzter Kuchen"});
  // A record cut off by the end of the file is no hit.
  const std::string whole = RecordFileHeader() + Record("Ganzer Kuchen");
  const std::string cut = Record("Halber Kuchen");
  // Only half of the second record is written, so it ends with the file.
  EXPECT_EQ(Scan(whole + cut.substr(0, cut.size() / 2)), std::vector<std::string>{"Ganzer Kuchen"});
}

TEST_F(DamagedBook, RecordLongerThanTheReadBufferIsReadWhole) {
  // The text is 3 << 20 bytes, so one record spans several buffer loads.
  const std::string longText(3 << 20, 'T');
  const std::string bytes = RecordFileHeader() + Record("Kuchen davor") +
                            Record("Riesenkuchen", longText + " Streusel") +
                            Record("Kuchen danach");
  EXPECT_EQ(Scan(bytes),
            (std::vector<std::string>{"Kuchen davor", "Riesenkuchen", "Kuchen danach"}));
  PowerSearchCriteria c;
  c.text = "streusel";
  PowerSearch ps(c);
  ps.onHit = [this](const REZINDEX& e) { hits.push_back(e); };
  hits.clear();
  // The word sits after the 3 MiB of text, so it is found only if the whole record is read.
  ps.SearchBook(b.Data() + "Kaputt.bok", 7);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Title(), "Riesenkuchen");
}

TEST_F(DamagedBook, OffsetsOutsideTheRecordReadAsEmptyFields) {
  std::string r = Record("Kuchen mit Loch", "Streusel");
  // The offsets are 100 bytes past the record, negative, and far past the file.
  const int32_t outside[] = {static_cast<int32_t>(r.size()) + 100, -4, 1 << 30};
  for (int entry = 1; entry <= 9; ++entry)
    std::memcpy(r.data() + 11 + 4 * entry, &outside[entry % 3], 4);
  EXPECT_EQ(Scan(RecordFileHeader() + r + Record("Kuchen danach")),
            (std::vector<std::string>{"Kuchen mit Loch", "Kuchen danach"}));
  // A field read from a bad offset is empty, so the first category is 0.
  EXPECT_EQ(hits[0].categories[0], 0);
}

TEST_F(DamagedBook, RecordWithoutItsMarkIsCountedAndTheScanGoesOn) {
  std::string r = Record("Kuchen ohne Raute");
  // Replacing the leading '#' removes the mark that starts a record.
  r[0] = 'X';
  EXPECT_EQ(Scan(RecordFileHeader() + Record("Kuchen eins") + r + Record("Kuchen drei")),
            (std::vector<std::string>{"Kuchen eins", "Kuchen drei"}));
  EXPECT_EQ(damaged, 1);
  EXPECT_EQ(Scan(RecordFileHeader() + Record("Kuchen eins") + Record("Kuchen zwei")).size(), 2u);
  // A new search over a clean file counts no damage.
  EXPECT_EQ(damaged, 0);
}

}  // namespace
}  // namespace tav
