#include "support/OnlinePlayer.h"
#include "support/ServerProcess.h"
#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "match/InterpolationPositionComponent.h"
#include "match/PhotonView.h"
#include "net/NetController.h"
#include "net/ServiceClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

using namespace ZoltTest;
using Engine::Quaternion;
using Engine::Vector3;
using Zolt::Net::NetController;
using Zolt::Net::ServiceClock;
using Zolt::UI::Game::Components::InterpolationPositionComponent;
using Zolt::UI::Game::Components::PhotonStream;
using Zolt::UI::Game::Components::PhotonView;

/// The two floats of a place on the pitch.
float Distance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class InterpolationTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        piece = Engine::GameObject::Create("Piece")->AddComponent<InterpolationPositionComponent>();
    }
    /// A state as the other device streams it: position, then rotation, sent at `time`.
    void Receive(double time, Vector3 pos, Quaternion rot = {}) {
        PhotonStream out;
        // Seven floats in the order the component reads them: x, y, z, then the rotation with w
        // last.
        for (float v : {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, rot.w})
            out.SendNext(v);
        // A stream built over bytes is for reading, a default one for writing.
        // OnPhotonSerializeView serves both directions and goes by the stream it is given.
        PhotonStream in(out.Bytes().data(), out.Bytes().size(), time);
        piece->OnPhotonSerializeView(in);
    }
    Vector3 At() { return piece->GetTransform().Position(); }

    InterpolationPositionComponent* piece = nullptr;
};

TEST_F(InterpolationTest, ThePieceIsShownWhereTheStatesPutItAFewHundredthsAgo) {
    Receive(10.0, {0, 0, -0.5f});
    Receive(10.1, {1, 0, -0.5f});
    Receive(10.2, {2, 2, -0.5f});
    struct Case {
        double Now;
        Vector3 Expected;
    };
    // The piece is shown 0.15 s behind the clock, between the two states around that moment.
    for (Case c : {Case{10.2, {0.5f, 0, -0.5f}}, Case{10.3, {1.5f, 1, -0.5f}}, Case{10.25, {1, 0, -0.5f}},
                   Case{10.14, {0, 0, -0.5f}}}) {
        // At 10.3 the shown moment is 10.15, halfway from (1, 0) to (2, 2), which gives (1.5, 1).
        // At 10.14 it is 9.99, before the oldest state, so that state is shown as it is.
        piece->Interpolate(c.Now);
        EXPECT_NEAR(At().x, c.Expected.x, 1e-4f) << c.Now;
        EXPECT_NEAR(At().y, c.Expected.y, 1e-4f) << c.Now;
    }
}

TEST_F(InterpolationTest, APieceWhoseNewestStateIsOlderThanTheDelayStaysWhereItIs) {
    Receive(10.0, {0, 0, 0});
    Receive(10.1, {4, 0, 0});
    piece->Interpolate(10.2); // halfway: x = 2
    ASSERT_NEAR(At().x, 2, 1e-4f);
    // The newest state is 0.15 s old or older: the piece keeps its last shown place.
    for (double now : {10.25, 10.4, 12.0}) {
        // The piece does not jump on to the newest state at x = 4.
        piece->Interpolate(now);
        EXPECT_NEAR(At().x, 2, 1e-4f) << now;
    }
    // A newer state moves it on.
    Receive(10.5, {8, 0, 0});
    piece->Interpolate(10.55); // 10.4: three quarters of the way from 10.1 to 10.5
    // 4 + 0.75 * (8 - 4) = 7. The blend starts from the buffered state at 4, not from the shown
    // place at 2.
    EXPECT_NEAR(At().x, 7, 1e-4f);
}

TEST_F(InterpolationTest, TheMirroredDeviceNegatesXBothWaysAndAChangeOfOwnerEmptiesTheBuffer) {
    piece->SetInversPosition(true);
    Receive(1.0, {3, 1, -0.5f});
    EXPECT_FLOAT_EQ(piece->BufferedStates()[0].pos.x, -3);
    piece->GetTransform().SetPosition({-5, 2, -0.5f});
    PhotonStream out;
    piece->OnPhotonSerializeView(out);
    PhotonStream back(out.Bytes().data(), out.Bytes().size(), 0);
    EXPECT_FLOAT_EQ(back.ReceiveNext(), 5);
    EXPECT_FLOAT_EQ(back.ReceiveNext(), 2);

    for (int i = 0; i < 25; ++i)
        Receive(2.0 + i * 0.05, {0, 0, 0});
    EXPECT_EQ(piece->TimestampCount(), InterpolationPositionComponent::BufferSize);
    EXPECT_NEAR(piece->BufferedStates()[0].timestamp, 3.2, 1e-9);
    piece->OnOwnershipChanged();
    for (const auto& state : piece->BufferedStates())
        EXPECT_EQ(state.timestamp, 0);
    // Nothing to show: the piece stays.
    piece->GetTransform().SetPosition({7, 7, -0.5f});
    piece->Interpolate(4.0);
    EXPECT_FLOAT_EQ(At().x, 7);
    // The new owner's first state is shown as it stands, not blended with an emptied one.
    Receive(4.0, {-6, 2, -0.5f});
    piece->Interpolate(4.05);
    EXPECT_FLOAT_EQ(At().x, 6);
    EXPECT_FLOAT_EQ(At().y, 2);
}

TEST_F(InterpolationTest, StatesKeptBeforeThePitchIsMirroredAreNotBlendedWithLaterOnes) {
    // The joiner mirrors its pitch once the start is agreed; the owner streams all along.
    Receive(1.0, {15, 0.5f, -0.5f});
    Receive(1.05, {15, 0.5f, -0.5f});
    piece->SetInversPosition(true);
    Receive(1.1, {15, 0.5f, -0.5f});
    // Halfway between the last state of each orientation would be the pitch's middle.
    piece->Interpolate(1.225);
    EXPECT_FLOAT_EQ(At().x, -15);
}

TEST_F(InterpolationTest, RotationsBlendAlongTheShortArcAndShortStatesAreDropped) {
    Receive(1.0, {0, 0, 0}, Quaternion::Euler(0, 0, 0));
    Receive(1.1, {0, 0, 0}, Quaternion::Euler(0, 0, 90));
    piece->Interpolate(1.2);
    // The shown moment is 1.2 - 0.15 = 1.05, halfway between the states, so 45 of the 90 degrees.
    EXPECT_NEAR(piece->GetTransform().Rotation().ZDegrees(), 45, 0.01f);

    int before = piece->TimestampCount();
    PhotonStream shortState;
    // One value where seven are needed: the state must be dropped whole, leaving the count as it
    // was.
    shortState.SendNext(1);
    PhotonStream in(shortState.Bytes().data(), shortState.Bytes().size(), 5);
    piece->OnPhotonSerializeView(in);
    EXPECT_EQ(piece->TimestampCount(), before);
}

/// Three pieces on this device (Ada, the game's net controller) and the other device (Bob, a bare
/// controller on an object of its own) in one room of the real server on loopback, on the test's
/// shared clock, which every frame moves on by the frame's duration. While Bob owns the pieces he
/// streams where they stand on his side, as a mover does, at the views' rate.
class StreamedPiecesTest : public TestWorld {
protected:
    static constexpr int Pieces = 3;

    void SetUp() override {
        TestWorld::SetUp();
        server = std::make_unique<ServerProcess>();
        ServiceClock::SetSource([this] { return clock; });
        ada = std::make_unique<OnlinePlayer>(server->Settings());
        ada->SignUp("Ada");
        bob = std::make_unique<OnlinePlayer>(server->Settings());
        bob->SignUp("Bob");
        net = NetController::Instance();
        net->FrameWaitMs = 1;
        ASSERT_TRUE(net->Client().Connect(ada->RelaySettings()));
        peer = Engine::GameObject::Create("OtherDevice")->AddComponent<NetController>();
        peer->FrameWaitMs = 1;
        ASSERT_TRUE(peer->Client().Connect(bob->RelaySettings()));
        ASSERT_TRUE(Frames([&] { return net->IsOnline && peer->IsOnline; }));
        Zolt::Wire::RoomOptions options;
        options.MaxPlayers = 2;
        ASSERT_TRUE(net->Client().CreateRoom("match", options));
        ASSERT_TRUE(Frames([&] { return net->Client().InRoom(); }));
        ASSERT_TRUE(peer->Client().JoinRoom("match"));
        ASSERT_TRUE(Frames([&] { return peer->Client().InRoom() && net->IsOpponentOnline; }));
        for (int i = 0; i < Pieces; ++i) {
            Engine::GameObject* piece = Engine::GameObject::Create("Piece" + std::to_string(i));
            views[i] = piece->AddComponent<PhotonView>();
            views[i]->ViewId = i + 1;
            piece->AddComponent<InterpolationPositionComponent>();
            piece->GetTransform().SetPosition(bobAt[i]);
        }
    }
    void TearDown() override {
        TestWorld::TearDown();
        ServiceClock::SetSource({});
        server.reset();
    }

    /// One frame: Bob streams every view he owns (every other frame, 30 a second), the clock moves.
    /// What Bob sends reaches Ada within the frame (the world is stepped on the same clock reading
    /// until it has), so the test's clock never outruns the loopback.
    void Frame() {
        bool sent = false;
        if (++frame % 2 == 0)
            for (int i = 0; i < Pieces; ++i)
                if (peer->Client().IsMine(i + 1)) {
                    PhotonStream out;
                    for (float v : {bobAt[i].x, bobAt[i].y, bobAt[i].z, 0.0f, 0.0f, 0.0f, 1.0f})
                        out.SendNext(v);
                    sent = peer->Client().SendState(i + 1, out.Bytes(), clock) || sent;
                }
        // (A state that crosses this device's notice of the change of owner is emptied away, and a
        // lost one never comes: the wait is bounded.)
        for (int i = 0; sent && i < 300 && Newest() < clock - 1e-4; ++i)
            Step();
        clock += FrameDt;
        Step();
    }
    /// The time of the newest state this device holds for the last piece (the last one Bob sends).
    double Newest() {
        return views[Pieces - 1]
            ->GetGameObject()
            .GetComponent<InterpolationPositionComponent>()
            ->BufferedStates()[0]
            .timestamp;
    }
    bool Frames(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    /// Bob's turn: he asks for every piece and streams from then on.
    void BobTakesThePieces() {
        for (int i = 0; i < Pieces; ++i)
            peer->Client().RequestOwnership(i + 1);
        ASSERT_TRUE(Frames([&] {
            return std::none_of(views.begin(), views.end(), [](PhotonView* v) { return v->IsMine(); });
        }));
    }
    /// Ada's turn.
    void AdaTakesThePieces() {
        for (PhotonView* view : views)
            view->RequestOwnership();
        ASSERT_TRUE(Frames([&] {
            return std::all_of(views.begin(), views.end(), [](PhotonView* v) { return v->IsMine(); });
        }));
    }
    Vector3 Shown(int i) { return views[i]->GetTransform().Position(); }
    float LargestDifference() {
        float worst = 0;
        for (int i = 0; i < Pieces; ++i)
            worst = std::max(worst, Distance(Shown(i), bobAt[i]));
        return worst;
    }

    /// Half a minute after the service came up, as in a match soon after the relay started.
    double clock = 30;
    long frame = 0;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<OnlinePlayer> ada, bob;
    NetController* net = nullptr;
    NetController* peer = nullptr;
    std::array<PhotonView*, Pieces> views{};
    /// Where the pieces stand on Bob's side: near the corners, far from the pitch's centre.
    std::array<Vector3, Pieces> bobAt{Vector3{14, 6, -0.5f}, Vector3{-12, -7, -0.5f}, Vector3{3, 8, -0.5f}};
};

TEST_F(StreamedPiecesTest, TheWatchingDeviceShowsEveryMoveWhereTheMoverLeftItTurnAfterTurn) {
    // Bob's move: the first piece slides 6 units in half a second and stops.
    BobTakesThePieces();
    const Vector3 from = bobAt[0], to{8, 6, -0.5f};
    const double moveStart = clock;
    float largestStep = 0;
    Vector3 before = Shown(0);
    for (int i = 0; i < 60; ++i) {
        float t = std::min(1.0f, static_cast<float>((clock - moveStart) / 0.5));
        bobAt[0] = Vector3::Lerp(from, to, t);
        Frame();
        largestStep = std::max(largestStep, Distance(Shown(0), before));
        before = Shown(0);
    }
    // Smooth: no frame moves the piece much more than the move's own 0.2 units a frame.
    EXPECT_LT(largestStep, 0.45f);
    // Settled: once the final state is older than the delay, both devices agree.
    EXPECT_LT(LargestDifference(), 0.001f);

    // Ada's turn: she owns the pieces and nothing moves; then Bob's again, still nothing moves.
    AdaTakesThePieces();
    Frames([] { return false; }, 20);
    BobTakesThePieces();
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        worst = std::max(worst, LargestDifference());
    }
    // The pieces stay where they stand while the new mover's first states arrive.
    EXPECT_LT(worst, 0.01f);
}

} // namespace
