#pragma once

#include "server/common/HttpRouter.h"
#include "server/identity/IdentityService.h"

namespace Zolt::Server {

/// The sign-in provider's HTTP interface:
///   POST /accounts  {"name","password"} -> 201
///   {"id","name","access_token","token_type","expires_in","user_id"}
///                   (the new account is signed in: a sign-up needs no /login after it)
///   POST /login     {"name","password"} -> {"access_token","token_type","expires_in","user_id","name"}
///   POST /logout    Authorization: Bearer T -> {"success":true}
///   GET  /me?fields=name with the token -> {"id","name"}
///   GET  /{id}?fields=name with the token -> {"id","name"}
///   GET  /{id}/picture[?type=square&width=W&height=H] -> image/png (128x128 by default)
/// The token goes in an "Authorization: Bearer" header or an "access_token" query parameter.
/// Errors answer {"error":{"message","code"}} with a 4xx status, or 503 with Retry-After while every
/// password-hashing slot is taken ("busy") or the store cannot write ("unavailable").
void RegisterIdentityRoutes(Http::Router& server, IdentityService& identity);

/// The router of the sign-in provider: its errors answer {"error":{"message","code"}}.
Http::Router IdentityRouter();

/// The side of a picture request: `type` (square/normal 128, small 50, large 200) and `width` /
/// `height` (16 to 512; both given must be equal). None when the request is not valid.
std::optional<int> PictureSize(const Http::Request& req);

} // namespace Zolt::Server
