#include "app/navigation.hpp"

#include <gtest/gtest.h>

namespace korrin {
namespace {

TEST(Navigation, AppStaysWebMailAndTelephoneGoOutTheRestIsRefused) {
  using D = NavigationDecision;
  struct Case {
    const char* url;
    D decision;
  };
  const Case cases[] = {
      {"korrin://app/index.html", D::allow},
      {"korrin://app/", D::allow},
      {"korrin://app", D::allow},
      {"KORRIN://APP/assets/x.js", D::allow},
      {"korrin://app.evil/index.html", D::refuse},
      {"korrin://other/index.html", D::refuse},
      {"https://example.com/help", D::open_externally},
      {"http://192.168.1.1/", D::open_externally},
      {"mailto:support@example.com", D::open_externally},
      {"tel:0120000000", D::open_externally},
      {"https:", D::refuse},
      {"mailto:", D::refuse},
      {"file:///etc/passwd", D::refuse},
      {"javascript:alert(1)", D::refuse},
      {"data:text/html,<b>x</b>", D::refuse},
      {"about:blank", D::refuse},
      {"ms-settings:privacy-location", D::open_externally},
      {"ms-settings:", D::refuse},
      {"ms-settings:privacy-location?x", D::refuse},
      {"ms-settings:privacy-webcam", D::refuse},
      {"ms-settings:windowsupdate", D::refuse},
      {"MS-SETTINGS:privacy-location", D::refuse},
      {"ms-settings-privacy-location:", D::refuse},
      {"", D::refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(decide_navigation(c.url, "korrin://app"), c.decision) << c.url;
  EXPECT_EQ(decide_navigation("https://korrin.invalid/index.html", "https://korrin.invalid"), D::allow);
}

}  // namespace
}  // namespace korrin
