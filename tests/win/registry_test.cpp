// TRegIniFile over the real registry: the family key is created, values are
// read as stored text, and a value of another type is an error.
#include <gtest/gtest.h>

#include <string>

#include "core/exceptions.h"
#include "tests/support/registry_fixture.h"
#include "win/system/reg_ini_file.h"

namespace {

using namespace std::string_literals;
using test_support::CleanRegistry;
using test_support::SetTodayValue;

// '%s' のﾃﾞｰﾀ型が不正です with the value's name.
std::string TypeErrorMessage(const std::string& name) {
  // The message is in Shift-JIS, where a second byte may be a plain ASCII character: the ^ belongs
  // to 型 and the s to 不. Neither is a hex digit, so each ends the escape before it.
  return "'" + name + "' \x82\xcc\xc3\xde\xb0\xc0\x8c^\x82\xaa\x95s\x90\xb3\x82\xc5\x82\xb7";
}

// Stores exactly the bytes given and adds no closing zero, so a case can leave the zero out or put
// one in the middle.
void SetTodayBytes(const std::string& name, DWORD type, const std::string& bytes) {
  SetTodayValue(name, type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Counts the values directly in the key, not its subkeys. A key that cannot be opened also counts
// as 0, so a caller that must tell absent from empty needs KeyExists too.
DWORD ValueCount(const char* keyPath) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD values = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  return values;
}

TEST(RegIniFile, CreatesTheFamilyKeyWhenAbsent) {
  CleanRegistry clean;
  // Without this check, a family key left from earlier would let the test pass even if the
  // constructor created nothing.
  ASSERT_FALSE(test_support::KeyExists(test_support::kFamilyKey));
  {
    win::TRegIniFile registry(test_support::kFamilyKey);
    EXPECT_TRUE(registry.IsOpen());
    EXPECT_EQ(registry.ReadString("Today", "FormColor", "fallback"), "fallback");
  }
  // Looked at after the object is gone: the family key stays, but reading from the missing Today
  // section has not created that section.
  EXPECT_TRUE(test_support::KeyExists(test_support::kFamilyKey));
  EXPECT_FALSE(test_support::KeyExists(test_support::kTodayKey));
  EXPECT_EQ(ValueCount(test_support::kFamilyKey), 0u);
}

TEST(RegIniFile, ReadsTheTextAsStored) {
  struct StoredCase {
    const char* name;
    DWORD type;
    std::string bytes;
    std::string text;
  };
  // The s suffix keeps every zero byte in the literal, which a plain C string would lose. Text
  // ends at the first zero, so "ab\0cd\0" reads as "ab". A value without data reads as empty text
  // whatever its type here, even the types that raise an error once they hold data.
  const StoredCase cases[] = {
      {"string", REG_SZ, "text\0"s, "text"},
      {"string without its zero", REG_SZ, "text"s, "text"},
      {"zero byte inside", REG_SZ, "ab\0cd\0"s, "ab"},
      {"zero byte first", REG_SZ, "\0cd\0"s, ""},
      // The variable is set, so an expansion would show.
      {"expandable string, not expanded", REG_EXPAND_SZ, "%TRINOKE_VALUE%\\x\0"s, "%TRINOKE_VALUE%\\x"},
      // 日記表: the second byte of 表 is "\".
      {"Shift-JIS", REG_SZ, "\x93\xfa\x8b\x4c\x95\x5c\0"s, "\x93\xfa\x8b\x4c\x95\x5c"},
      {"leading and trailing blanks kept", REG_SZ, " 1 \0"s, " 1 "},
      {"string without data", REG_SZ, ""s, ""},
      {"binary without data", REG_BINARY, ""s, ""},
      {"number without data", REG_DWORD, ""s, ""},
      {"multi-string without data", REG_MULTI_SZ, ""s, ""},
  };
  CleanRegistry clean;
  SetEnvironmentVariableA("TRINOKE_VALUE", "expanded");
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetTodayBytes("Value", c.type, c.bytes);
    const win::TRegIniFile registry(test_support::kFamilyKey);
    EXPECT_EQ(registry.ReadString("Today", "Value", "fallback"), c.text);
  }
  // A null value removes the variable again, since the environment is shared by the whole test
  // process.
  SetEnvironmentVariableA("TRINOKE_VALUE", nullptr);
}

TEST(RegIniFile, AbsentSectionOrValueGivesTheFallback) {
  CleanRegistry clean;
  {
    const win::TRegIniFile registry(test_support::kFamilyKey);
    EXPECT_EQ(registry.ReadString("Today", "FormColor", "no section"), "no section");
  }
  // This creates the Today section, so the next read fails on the value and not on the section.
  // The name Other exists only under Today, which shows that asking for it under Tomorrow does not
  // find it there.
  test_support::SetTodayString("Other", "1");
  const win::TRegIniFile registry(test_support::kFamilyKey);
  EXPECT_EQ(registry.ReadString("Today", "FormColor", "no value"), "no value");
  EXPECT_EQ(registry.ReadString("Tomorrow", "Other", "other section"), "other section");
  EXPECT_EQ(registry.ReadString("Today", "Other", "fallback"), "1");
}

TEST(RegIniFile, ReadsAMegabyteString) {
  CleanRegistry clean;
  std::string text;
  // Ends at 1,048,576 characters, far more than a small fixed buffer could hold.
  for (int i = 0; text.size() < 1024 * 1024; ++i) text += static_cast<char>('a' + i % 26);
  test_support::SetTodayString("Large", text);

  const win::TRegIniFile registry(test_support::kFamilyKey);
  const std::string read = registry.ReadString("Today", "Large", "");
  ASSERT_EQ(read.size(), text.size());
  // Compared as a plain truth value, so that a mismatch does not print two strings of a megabyte
  // each.
  EXPECT_TRUE(read == text);
}

TEST(RegIniFile, ValueOfAnotherTypeRaisesTheTypeError) {
  const DWORD number = 255;
  const unsigned long long wide = 255;
  struct TypeCase {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // Each case holds 255 in the form of its own type, for example the bytes FF 00 00 00 for the
  // 32-bit number, so a reader that converted it would return something plausible instead of
  // raising the error.
  const TypeCase cases[] = {
      {"multi-string", REG_MULTI_SZ, "255\0\0"s},
      {"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)},
      {"64-bit number", REG_QWORD, std::string(reinterpret_cast<const char*>(&wide), sizeof wide)},
      {"binary", REG_BINARY, "255"s},
  };
  CleanRegistry clean;
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetTodayBytes("Title Colour", c.type, c.bytes);
    const win::TRegIniFile registry(test_support::kFamilyKey);
    try {
      registry.ReadString("Today", "Title Colour", "fallback");
      ADD_FAILURE() << "no error";
    } catch (const trinoke::ERegistryException& error) {
      EXPECT_EQ(error.Message(), TypeErrorMessage("Title Colour"));
    }
  }
}

TEST(RegIniFile, ReadIntegerTakesTheValueAsIntegerText) {
  struct IntegerCase {
    const char* text;
    std::int32_t value;
  };
  // clang-format off
  const IntegerCase cases[] = {
      {"255", 255},       {" $FF", 255},     {"0x8000000F", static_cast<std::int32_t>(0x8000000F)},
      {"-2147483647", -2147483647}, {"-2147483648", -7}, {"12 ", -7}, {"", -7},
  };
  // clang-format on
  CleanRegistry clean;
  // The fallback is -7, which no case stores, so a result of -7 means the text was refused. A
  // leading blank is accepted but a trailing one is not. 0x8000000F wraps to -2147483633, whereas
  // -2147483648 is refused although it would fit in 32 bits.
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.text);
    test_support::SetTodayString("Number", c.text);
    const win::TRegIniFile registry(test_support::kFamilyKey);
    EXPECT_EQ(registry.ReadInteger("Today", "Number", -7), c.value);
  }
  const win::TRegIniFile registry(test_support::kFamilyKey);
  EXPECT_EQ(registry.ReadInteger("Today", "Absent", -7), -7);
}

TEST(RegIniFile, ReadingWritesNothing) {
  CleanRegistry clean;
  test_support::SetTodayString("FormColor", "255");
  {
    const win::TRegIniFile registry(test_support::kFamilyKey);
    registry.ReadString("Today", "FormColor", "");
    registry.ReadString("Today", "Absent", "fallback");
    registry.ReadString("Absent", "FormColor", "fallback");
  }
  // The one value is the FormColor stored above. The fallbacks handed out for the missing value
  // and the missing section were not written back.
  EXPECT_EQ(ValueCount(test_support::kTodayKey), 1u);
  EXPECT_EQ(ValueCount(test_support::kFamilyKey), 0u);
  EXPECT_FALSE(test_support::KeyExists("Software\\Vellorin\\Kestova\\Absent"));
}

}  // namespace
