#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/md5.h"
#include "base/sha256.h"
#include "base/signature.h"
#include "installer/platform/host/host_file_system.h"
#include "installer/script/ext_ini_file.h"
#include "startup/scramble.h"
#include "tests/unit/test_support.h"
#include "tools/media/binary_file.h"
#include "tools/media/command.h"
#include "tools/media/update_site.h"

namespace ostravel::media {
namespace {

const char* const kScript =
    "[Configuration]\r\nRqInstallerVersion=1.0.0.0\r\n"
    "[Components]\r\nCount=2\r\nComponent1.PackName=data1\r\nComponent1.PackSize=1\r\n"
    "Component2.PackName=data1\r\n"
    "[Orvel.Components]\r\nCount=1\r\nComponent1.PackName=orvel\r\n";

class UpdateSite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("data1.dat", std::string(70000, 'a'));
    dir.Write("data1.002", "second volume");
    dir.Write("orvel.dat", "orvel");
    dir.Write("firebird.dat", "server");
  }
  SiteResult Build(bool dos = false, const std::string& signingKey = "") {
    return BuildUpdateSite({dir.Str(), dir.Str() + "/site", "2015", dos, signingKey});
  }
  std::string Read(const std::string& section, const std::string& key) {
    platform::HostFileSystem files;
    TExtIniFile ini(files, dir.Str() + "/site/2015/download.inf", false);
    return ini.ReadString(section, key, "<none>");
  }
  test::TempDir dir;
};

TEST_F(UpdateSite, ScriptCarriesTheRealSizesAndDigests) {
  for (bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled medium" : "plain medium");
    dir.Write("setup.inf", scrambled ? startup::ScrambleScript(kScript).data : kScript);
    const SiteResult r = Build();
    ASSERT_EQ(r.exitCode, 0) << (r.messages.empty() ? "" : r.messages.back());
    EXPECT_EQ(Read("Components", "Component1.PackSize"), "70000");
    EXPECT_EQ(Read("Components", "Component2.PackMD5Checksum"), Md5Hex(std::string(70000, 'a')));
    EXPECT_EQ(Read("Orvel.Components", "Component1.PackSHA256Checksum"), Sha256Hex("orvel"));
    EXPECT_EQ(Read("Configuration", "RqInstallerVersion"), "1.0.0.0");
    EXPECT_EQ(dir.Read("site/2015/data1.002"), "second volume");
    EXPECT_EQ(dir.Read("site/2015/firebird.dat"), "server");
    const std::string description = dir.Read("site/2015/orvel.dat.inf");
    EXPECT_EQ(description.rfind("Last-Modified: ", 0), 0u) << description;
    EXPECT_NE(description.find(" GMT\r\n"), std::string::npos);
  }
  EXPECT_EQ(LastModifiedLineFor(1796637600), "Last-Modified: Mon, 07 Dec 2026 10:00:00 GMT");
}

TEST_F(UpdateSite, MissingArchiveLeavesTheOldSiteInPlace) {
  dir.Write("setup.inf", kScript);
  ASSERT_EQ(Build(/*dos=*/true).exitCode, 0);
  EXPECT_EQ(dir.Read("site/2015/dos/orvel.dat"), "orvel");
  std::filesystem::remove(dir.File("orvel.dat"));
  const SiteResult r = Build(true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.messages.back().find("the medium has no orvel.dat"), std::string::npos);
  EXPECT_EQ(dir.Read("site/2015/dos/orvel.dat"), "orvel");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("site/2015")), {}), 1);
}

int RunCommand(const char* name, const std::vector<std::string>& args) {
  for (const auto& c : Commands())
    if (c.name == std::string(name)) return c.run(args);
  ADD_FAILURE() << "no command " << name;
  return -1;
}

TEST_F(UpdateSite, KeygenAndSignMakeASiteTheMediumsKeyVerifies) {
  dir.Write("setup.inf", kScript);
  const std::string key = dir.Str() + "/site.pem", pub = dir.Str() + "/site.pub";
  ASSERT_EQ(RunCommand("keygen", {key, pub}), 0);
  EXPECT_EQ(RunCommand("keygen", {key, dir.Str() + "/again.pub"}), 1);  // a key is never overwritten
  EXPECT_EQ(std::filesystem::status(dir.File("site.pem")).permissions() & std::filesystem::perms::group_all,
            std::filesystem::perms::none);
  const std::optional<std::string> point = Base64Decode(dir.Read("site.pub"));
  ASSERT_TRUE(point && IsSigningKey(*point));

  ASSERT_EQ(Build(false, key).exitCode, 0);
  const std::string script = dir.Read("site/2015/download.inf");
  const std::optional<std::string> signature = Base64Decode(dir.Read("site/2015/download.inf.sig"));
  ASSERT_TRUE(signature);
  EXPECT_TRUE(VerifySignature(*point, script, *signature));
  EXPECT_FALSE(VerifySignature(*point, script + " ", *signature));
  EXPECT_EQ(Read("Components", "Component2.PackSHA256Checksum"), Sha256Hex(std::string(70000, 'a')));

  dir.Write("bad.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
  EXPECT_EQ(Build(false, dir.Str() + "/bad.pem").exitCode, 2);
  EXPECT_TRUE(std::filesystem::exists(dir.File("site/2015/download.inf.sig")));  // the old site stays
  ASSERT_EQ(Build().exitCode, 0);  // unsigned again: no signature left behind
  EXPECT_FALSE(std::filesystem::exists(dir.File("site/2015/download.inf.sig")));
}

}  // namespace
}  // namespace ostravel::media
