/*
 * Checks how a piece on one device follows the states streamed from another. Receive writes a
 * position and a rotation into a stream and hands its bytes to the component, which buffers them
 * under their send time, newest first. Interpolate then places the piece for a given clock time,
 * 0.15 s in the past. The tests cover blending, running out of states, the mirrored x, the limits
 * of the buffer and incomplete states.
 */
#include "support/TestWorld.h"

#include "engine/GameObject.h"
#include "match/InterpolationPositionComponent.h"
#include "match/PhotonView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

using namespace ZoltTest;
using Engine::Quaternion;
using Engine::Vector3;
using Zolt::UI::Game::Components::InterpolationPositionComponent;
using Zolt::UI::Game::Components::PhotonStream;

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
    // The sign is changed on arrival, so the buffer already holds mirrored positions.
    EXPECT_FLOAT_EQ(piece->BufferedStates()[0].pos.x, -3);
    piece->GetTransform().SetPosition({-5, 2, -0.5f});
    PhotonStream out;
    piece->OnPhotonSerializeView(out);
    PhotonStream back(out.Bytes().data(), out.Bytes().size(), 0);
    // The sender negates x as well, -5 going out as 5, while y is left alone.
    EXPECT_FLOAT_EQ(back.ReceiveNext(), 5);
    EXPECT_FLOAT_EQ(back.ReceiveNext(), 2);

    for (int i = 0; i < 25; ++i)
        Receive(2.0 + i * 0.05, {0, 0, 0});
    EXPECT_EQ(piece->TimestampCount(), InterpolationPositionComponent::BufferSize);
    // The last of the 25 was sent at 2.0 + 24 * 0.05 = 3.2. Index 0 holds the newest state, and
    // the oldest ones fall out once the buffer is full.
    EXPECT_NEAR(piece->BufferedStates()[0].timestamp, 3.2, 1e-9);
    piece->OnOwnershipChanged();
    // A timestamp of 0 marks an empty slot.
    for (const auto& state : piece->BufferedStates())
        EXPECT_EQ(state.timestamp, 0);
    // Nothing to show: the piece stays.
    piece->GetTransform().SetPosition({7, 7, -0.5f});
    piece->Interpolate(4.0);
    EXPECT_FLOAT_EQ(At().x, 7);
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

} // namespace
