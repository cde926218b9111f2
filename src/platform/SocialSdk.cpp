/*
 * Holds the installed SDK as a plain pointer that is never deleted here.
 */
#include "platform/SocialSdk.h"

namespace platform {
namespace {

SocialSdk* g_socialSdk = nullptr;

}  // namespace

void SetSocialSdk(SocialSdk* sdk) { g_socialSdk = sdk; }
SocialSdk* CurrentSocialSdk() { return g_socialSdk; }

}  // namespace platform
