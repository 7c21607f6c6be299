#pragma once

#include "server/backend/BackendService.h"
#include "server/common/Http.h"

namespace Zolt::Server {

/// The backend's HTTP interface: JSON bodies POSTed to /Client/<Call>, the session ticket of the
/// login in an "Authorization: Bearer" header. Every answer is {"code","status","data"} on
/// success or {"code","status","error","errorMessage"} on failure. Calls:
///   LoginWithAccessToken (no ticket), GetRealtimeToken, GetAccountInfo, UpdateUserTitleDisplayName,
///   UpdateAvatarUrl, GetUserData, UpdateUserData, ExecuteCloudScript, UpdatePlayerStatistics,
///   GetLeaderboard, GetLeaderboardAroundPlayer, SubmitReplay (a replay of a match against the
///   computer for the verifier; its body may be up to Backend::MaxReplayBodyBytes), GetReplayState.
/// GET /Bots/{n}/picture serves the generated players' pictures.
void RegisterBackendRoutes(Http::Router& server, BackendService& backend, Http::RateLimiter& limiter);

/// The router of the backend: its errors answer {"code","status","error","errorMessage"}.
Http::Router BackendRouter();

} // namespace Zolt::Server
