/*
 * Drives the discs of both sides, the ball and the shoot-out pair as groups. Init and
 * InversePlayers run much the same sequence: number the discs and listen to their flicks, hand out
 * pictures and formation places, set the rims, then send the pieces gliding to their places.
 * Flicks come back through MoveCompleted and MoveRemoteCompleted, which pass them on to the
 * controller's own events. For a shoot-out, InitPenalty takes one disc of each side out of the
 * lists; TurnForPenalty then sets up each shot and StopPenaltyPlayers switches the pair off.
 */
#include "match/PlayersController.h"

#include "app/AppConfig.h"
#include "app/AppStyleController.h"
#include "app/GameConfig.h"
#include "match/GoalKeeperController.h"
#include "match/PhotonView.h"

#include <stdexcept>

namespace Zolt::UI::Game {

using Components::GameComponent;
using Components::PlayerComponent;
using Configs::GameConfig;

namespace {

// Throws for an unknown formation and for one with too few places, so a caller may index the
// result for each of its discs without a check. Six discs in a formation of five places throw;
// five discs in one of six leave the last place unused.
const std::vector<Engine::Vector3>& FormationPositions(const GameModel::GameTeam& team, size_t discs) {
    const auto& formations = AppConfig::Game()->TeamFormations;
    const std::vector<Engine::Vector3>* positions = formations.Find(team.Formation.Name);
    if (!positions) throw std::out_of_range("No formation named \"" + team.Formation.Name + "\"");
    if (positions->size() < discs)
        throw std::out_of_range("The formation \"" + team.Formation.Name + "\" has fewer places than discs");
    return *positions;
}

// A disc without a keeper component is left as it is.
void SetKeeper(PlayerComponent& disc, bool on) {
    if (auto* keeper = disc.GetGameObject().GetComponent<Components::GoalKeeperController>())
        keeper->SetEnabled(on);
}

void SetCollider(GameComponent& piece, bool on) {
    if (Engine::Collider* c = piece.GetGameObject().GetComponent<Engine::Collider>()) c->SetEnabled(on);
}

// Ownership is requested only for a piece that has a view owned by someone else, so calling this
// for pieces already held sends nothing.
void TakeOver(GameComponent& piece) {
    if (Components::PhotonView* view = piece.photonView(); view && !view->IsMine()) view->RequestOwnership();
}

} // namespace

// Empty references are skipped, and the shoot-out pair is not visited: callers that must reach it
// handle it themselves. Once InitPenalty has emptied the lists, only the ball is left here.
template <class F> void PlayersController::ForRemoteLocalBall(F&& f) const {
    for (const PlayerRef& p : _remotePlayers)
        if (p) f(static_cast<GameComponent&>(*p));
    for (const PlayerRef& p : _localPlayers)
        if (p) f(static_cast<GameComponent&>(*p));
    if (_ball) f(static_cast<GameComponent&>(*_ball));
}

// The index is the slot in the disc's own list, so both teams count from 0 and an empty slot
// leaves a gap: a list with slot 1 empty yields 0, 2, 3.
void PlayersController::InitTeams(const GameModel::GameTeam& localTeam,
                                  const GameModel::GameTeam& opponentTeam) {
    for (size_t i = 0; i < _localPlayers.size(); ++i) {
        PlayerComponent* p = _localPlayers[i].Get();
        if (!p) continue;
        p->OnMoveCompleted.Add([this](const Domain::MoveData& data) { MoveCompleted(data); });
        p->SetIndex(static_cast<int>(i));
        p->SetTeamPower(GameConfig::GetTovoTeamPower(localTeam.Team.Power));
    }
    for (size_t i = 0; i < _remotePlayers.size(); ++i) {
        PlayerComponent* p = _remotePlayers[i].Get();
        if (!p) continue;
        p->OnMoveCompleted.Add([this](const Domain::MoveData& data) { MoveRemoteCompleted(data); });
        p->SetIndex(static_cast<int>(i));
        p->SetTeamPower(GameConfig::GetTovoTeamPower(opponentTeam.Team.Power));
    }
}

void PlayersController::SetTeamProperty(const GameModel::GameTeam& team,
                                        const std::vector<PlayerRef>& players) {
    LayOutTeam(team, players, false);
}

void PlayersController::SetInversTeamProperty(const GameModel::GameTeam& team,
                                              const std::vector<PlayerRef>& players) {
    LayOutTeam(team, players, true);
}

void PlayersController::LayOutTeam(const GameModel::GameTeam& team, const std::vector<PlayerRef>& players,
                                   bool mirrored) {
    // An empty list returns before the formation is looked up, so it cannot throw for a missing
    // formation.
    if (players.empty()) return;
    std::string picture = AppStyleController::Instance()->GetTeamTovo(team.Team.Name);
    // The size counts empty slots too, which keeps positions[i] in range for every slot.
    const auto& positions = FormationPositions(team, players.size());
    for (size_t i = 0; i < players.size(); ++i)
        if (PlayerComponent* p = players[i].Get()) {
            p->SetPicture(picture);
            Engine::Vector3 at = positions[i];
            // Mirroring flips x only: a place at (-6, 2) becomes (6, 2).
            p->SetFormatationPosition(mirrored ? Engine::Vector3{-at.x, at.y, at.z} : at);
        }
}

void PlayersController::MarkOpponents(const GameModel::GameTeam& localTeam,
                                      const GameModel::GameTeam& opponentTeam) {
    AppStyleController* style = AppStyleController::Instance();
    // Compares the pictures, not the names, so two differently named teams that share a picture
    // still count as alike.
    bool alike = style->GetTeamTovo(localTeam.Team.Name) == style->GetTeamTovo(opponentTeam.Team.Name);
    // Cleared explicitly because InversePlayers can turn a disc that wore the rim into a local
    // one.
    for (const PlayerRef& p : _localPlayers)
        if (p) p->SetOpponentMark(false);
    for (const PlayerRef& p : _remotePlayers)
        if (p) p->SetOpponentMark(alike);
}

void PlayersController::Init(const GameModel::GameTeam& localTeam, const GameModel::GameTeam& opponentTeam) {
    InitTeams(localTeam, opponentTeam);
    SetTeamProperty(localTeam, _localPlayers);
    SetInversTeamProperty(opponentTeam, _remotePlayers);
    MarkOpponents(localTeam, opponentTeam);
    // Must come after the layout, since the pieces glide to the start places set there.
    MoveToPosition(ReturnSpeed);
}

void PlayersController::InversePlayers(const GameModel::GameTeam& localTeam,
                                       const GameModel::GameTeam& opponentTeam) {
    // Swapping first makes every later step see the new sides: `localTeam` is dressed on the discs
    // that were remote until now.
    std::swap(_localPlayers, _remotePlayers);
    InitTeams(localTeam, opponentTeam);
    SetInversePosition(true);
    SetInversTeamProperty(opponentTeam, _remotePlayers);
    SetTeamProperty(localTeam, _localPlayers);
    MarkOpponents(localTeam, opponentTeam);
    MoveToPosition(ReturnSpeed);
}

void PlayersController::SetPhysichs(const Engine::PhysicsMaterial& players,
                                    const Engine::PhysicsMaterial& ball) {
    if (_ball)
        if (Engine::Collider* c = _ball->GetGameObject().GetComponent<Engine::Collider>())
            c->SetMaterial(ball);
    for (auto* list : {&_localPlayers, &_remotePlayers})
        for (const PlayerRef& p : *list)
            if (p)
                if (Engine::Collider* c = p->GetGameObject().GetComponent<Engine::Collider>())
                    c->SetMaterial(players);
}

// Stops at the first moving piece. Empty slots count as resting, and after InitPenalty the lists
// are empty, so the ball alone decides.
bool PlayersController::IsGameMoved() const {
    if (_ball && _ball->IsMoving()) return true;
    for (auto* list : {&_localPlayers, &_remotePlayers})
        for (const PlayerRef& p : *list)
            if (p && p->IsMoving()) return true;
    return false;
}

// As InitPenalty leaves things, either the list or the shoot-out disc is empty, so the same call
// serves normal play and a shoot-out.
void PlayersController::SetTeamTurn(const std::vector<PlayerRef>& team, const PlayerRef& penaltyPlayer,
                                    bool value) {
    for (const PlayerRef& p : team)
        if (p) {
            p->SetTurn(value);
            p->SetActiveTurnCircle(value);
        }
    if (penaltyPlayer) {
        penaltyPlayer->SetTurn(value);
        penaltyPlayer->SetActiveTurnCircle(value);
    }
}

void PlayersController::SetActivePlayerTurn(bool value) {
    SetTeamTurn(_localPlayers, _localPenaltyPlayer, value);
}

void PlayersController::SetActiveOpponentTurn(bool value) {
    SetTeamTurn(_remotePlayers, _remotePenaltyPlayer, value);
}

void PlayersController::MoveToPosition(float speed) {
    if (_ball) _ball->MoveToStartPosition(speed);
    for (const PlayerRef& p : _localPlayers)
        if (p) p->MoveToStartPosition(speed);
    for (const PlayerRef& p : _remotePlayers)
        if (p) p->MoveToStartPosition(speed);
}

void PlayersController::StartWaiting() {
    ForRemoteLocalBall([](GameComponent& piece) { piece.StartWaiting(); });
}

void PlayersController::StopMove() {
    ForRemoteLocalBall([](GameComponent& piece) { piece.StopMove(); });
}

void PlayersController::MoveWithCashedPhysicsVelocity() {
    ForRemoteLocalBall([](GameComponent& piece) { piece.MoveWithCashedVelocity(); });
}

void PlayersController::SetInversePosition(bool value) {
    ForRemoteLocalBall([value](GameComponent& piece) { piece.SetInversePosition(value); });
    // The shoot-out pair is set separately because ForRemoteLocalBall does not reach it.
    for (const PlayerRef* p : {&_localPenaltyPlayer, &_remotePenaltyPlayer})
        if (*p) (*p)->SetInversePosition(value);
}

void PlayersController::GetPlayersControll() {
    ForRemoteLocalBall([](GameComponent& piece) { TakeOver(piece); });
    for (const PlayerRef* p : {&_localPenaltyPlayer, &_remotePenaltyPlayer})
        if (*p) TakeOver(**p);
}

// Needs a disc in slot 0 of both lists and throws before changing anything. Since the lists are
// cleared below, a second call without refilling them throws as well.
void PlayersController::InitPenalty() {
    if (_localPlayers.empty() || _remotePlayers.empty() || !_localPlayers[0] || !_remotePlayers[0])
        throw std::logic_error("A shoot-out needs a disc of each team");
    // Has to run before the lists are cleared, because StopMove finds the discs through them.
    StopMove();
    _localPenaltyPlayer = _localPlayers[0];
    _remotePenaltyPlayer = _remotePlayers[0];
    // Hides the two chosen discs along with the rest; they are shown again once the lists are
    // empty.
    for (auto* list : {&_localPlayers, &_remotePlayers})
        for (const PlayerRef& p : *list)
            if (p) p->GetGameObject().SetActive(false);
    _localPlayers.clear();
    _remotePlayers.clear();
    for (const PlayerRef* p : {&_localPenaltyPlayer, &_remotePenaltyPlayer}) {
        (*p)->GetGameObject().SetActive(true);
        SetCollider(**p, true);
    }
    if (_ball) {
        // Sets the place only; the ball is sent there by TurnForPenalty.
        _ball->SetFormatationPosition(PenaltyBallStartPosition);
        SetCollider(*_ball, true);
    }
}

// With `local` true the local disc kicks and the remote one keeps goal; with false the roles are
// exchanged. Both places are set before the loop because MoveToStartPosition heads for them.
void PlayersController::TurnForPenalty(bool local) {
    PlayerComponent* kicker = local ? _localPenaltyPlayer.Get() : _remotePenaltyPlayer.Get();
    PlayerComponent* keeper = local ? _remotePenaltyPlayer.Get() : _localPenaltyPlayer.Get();
    if (kicker) kicker->SetFormatationPosition(PenaltyShotStartPosition);
    if (keeper) keeper->SetFormatationPosition(PenaltyCatchStartPosition);
    for (PlayerComponent* p : {_localPenaltyPlayer.Get(), _remotePenaltyPlayer.Get()}) {
        if (!p) continue;
        p->MoveToStartPosition(ReturnSpeed);
        // Switches the component off for the kicker as well as on for the keeper, as the kicker
        // may have kept goal in the previous turn.
        SetKeeper(*p, p == keeper);
        // Undoes the switching off done by StopPenaltyPlayers.
        SetCollider(*p, true);
    }
    if (_ball) _ball->MoveToStartPosition(ReturnSpeed);
}

void PlayersController::StopPenaltyPlayers() {
    for (PlayerComponent* p : {_localPenaltyPlayer.Get(), _remotePenaltyPlayer.Get()}) {
        if (!p) continue;
        SetKeeper(*p, false);
        SetCollider(*p, false);
    }
}

// Listeners run first, while the local discs still have their turn. A listener that switches the
// local turn on during the call is overruled by the line after it.
void PlayersController::MoveCompleted(const Domain::MoveData& data) {
    if (!OnMoveCompleted.Empty()) OnMoveCompleted.Invoke(data);
    SetActivePlayerTurn(false);
}

// Unlike MoveCompleted this leaves the turn alone; the other side's discs change only through
// SetActiveOpponentTurn.
void PlayersController::MoveRemoteCompleted(const Domain::MoveData& data) {
    if (!OnMoveRemoteCompleted.Empty()) OnMoveRemoteCompleted.Invoke(data);
}

} // namespace Zolt::UI::Game
