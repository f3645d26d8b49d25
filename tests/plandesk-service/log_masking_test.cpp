// Secrets never reach the request log: the value of every key whose decoded
// name holds "password" or "pwd" is masked, whether or not the request was
// refused, and however the name was spelt on the wire.

#include <gtest/gtest.h>

#include <string>

#include "plandesk-service/query_params.h"
#include "stand_in_fixture.h"

namespace plandesk::stand_in::testing {
namespace {

TEST(LogMasking, SecretValuesAreMaskedWhateverTheKeyLooksLike) {
  struct Case {
    std::string raw;
    std::string logged;
  } cases[] = {
      {"username=demo&password=demo123", "username=demo&password=***"},
      {"oldpassword=old1234&password=new1234", "oldpassword=***&password=***"},
      // Names that only decode to a secret one.
      {"password%00=demo123", "password%00=***"},
      {"pass%77ord=demo123", "pass%77ord=***"},
      {"%70wd=demo123", "%70wd=***"},
      {"password+=demo123", "password+=***"},
      // A malformed escape in the name or the value hides nothing.
      {"password%zz=demo123", "password%zz=***"},
      {"password=a%zz", "password=***"},
      {"password%4=demo123", "password%4=***"},
      // Other secret names, in any case.
      {"upwd=demo123", "upwd=***"},
      {"newpwd=demo123&PWD=x&PassWord=y", "newpwd=***&PWD=***&PassWord=***"},
      {"user_password_2=demo123", "user_password_2=***"},
      // Only values are masked; names and other values are shown escaped.
      {"password", "password"},
      {"password=", "password=***"},
      {"pw=demo123&word=x", "pw=demo123&word=x"},
      {"username=%BC%C6&pass=1", "username=%BC%C6&pass=1"},
      {"username=a b", "username=a%20b"},
  };
  for (const auto& c : cases) EXPECT_EQ(query_for_log(c.raw), c.logged) << c.raw;
}

TEST(LogMasking, ARefusedRequestLogsNoPassword) {
  RunningStandIn server;
  EXPECT_EQ(server.get("/chkuser.asp?username=demo&password%00=demo123").status, 400);
  EXPECT_EQ(server.get("/chkuser.asp?username=demo&upwd%zz=demo123").status, 400);
  EXPECT_EQ(server.get("/chkuser.asp?username=demo%00&pwd=demo123").status, 400);

  const std::string log = server.log();
  EXPECT_EQ(log.find("demo123"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /chkuser.asp?username=demo&password%00=*** 400"), std::string::npos) << log;
}

}  // namespace
}  // namespace plandesk::stand_in::testing
