// Merged pieces: a StaticBatch draws the same picture as its pieces did, as a few meshes instead
// of many instances, and
// the first piece to go gives the others their own draws back.
#include <cmath>
#include <vector>

#include "engine/render/static_batch.h"
#include "render_fixture.h"

namespace {

using render_test::OffscreenTest;

class StaticBatchTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        auto& g = context->globals();
        g.setColor("_ColHor", {0.88f, 0.94f, 1.0f, 1});
        g.setTexture("_NoiseBumpTexGlobal", context->assets().texture("noise_course"));
        g.setVector("_PlayerPos", glm::vec4(0, 0.65f, 2.0f, 0));
        engine::Camera& camera = addCamera({0.5f, 3.2f, -4.5f});
        camera.transform().lookAt({0, 0.5f, 4});
        // The batch's own object is placed and turned: the pieces' placement is baked relative to it.
        segment = &game->scene().createObject("Segment");
        segment->transform().setPosition({0.3f, -0.2f, 1.0f});
        segment->transform().setRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
        batch = &segment->addComponent<engine::StaticBatch>();
    }
    // Tiles tinted each their own way, a mirrored and stretched pipe turn, a turned road, and
    // pieces of two materials sharing a mesh.
    void buildCourse() {
        auto tile = context->assets().material("test_tile");
        for (int z = 0; z < 20; ++z)
            for (int x = -1; x <= 1; ++x) {
                engine::MeshRenderer& piece = addShape("tile", tile, {x * 1.1f, 0, z * 1.1f});
                if ((x + z) % 3 == 0) {
                    engine::PropertyBlock block;
                    block.setColor("_Color", {0.6f + 0.02f * static_cast<float>(z), 0.9f, 0.5f, 1});
                    piece.setPropertyBlock(block);
                }
                pieces.push_back(&piece);
            }
        pieces.push_back(&addShape("pipe_turn", context->assets().material("test_pipe"), {-3.0f, 0.4f, 3}, {-1.0f, 1.2f, 0.8f}));
        engine::MeshRenderer& road = addShape("road_straight", context->assets().material("test_road"), {3.2f, 0.1f, 6}, {1.4f, 1, 6});
        road.transform().setRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
        pieces.push_back(&road);
        pieces.push_back(&addShape("tile", context->assets().material("test_road"), {0, 0.6f, 8}));
    }
    static double rmse(const engine::Image& a, const engine::Image& b) {
        double sum = 0.0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) {
            const double d = (static_cast<double>(a.rgba[i]) - static_cast<double>(b.rgba[i])) / 255.0;
            sum += d * d;
        }
        return std::sqrt(sum / static_cast<double>(a.rgba.size()));
    }
    // Draws a frame; gives the instances it drew.
    int drawsOfAFrame(engine::Image* image = nullptr) {
        engine::Image shot = frame();
        if (image) *image = shot;
        return context->device().stats().instances;
    }

    engine::GameObject* segment = nullptr;
    engine::StaticBatch* batch = nullptr;  // until it is removed
    std::vector<engine::MeshRenderer*> pieces;
};

TEST_F(StaticBatchTest, MergedPiecesDrawTheSamePictureAsAFewMeshes) {
    buildCourse();
    engine::Image separate, merged;
    const int separateInstances = drawsOfAFrame(&separate);
    batch->merge(pieces);
    EXPECT_EQ(batch->pieceCount(), pieces.size());
    const int mergedInstances = drawsOfAFrame(&merged);
    keep(separate, "pieces_separate");
    keep(merged, "pieces_merged");
    EXPECT_LT(rmse(separate, merged), 0.002) << "the same picture";
    EXPECT_LT(rmse(separate, frame()), 0.002);
    EXPECT_LT(mergedInstances * 4, separateInstances);
    // Pieces close together share one mesh per material and tint; far ones another.
    EXPECT_GE(batch->meshCount(), 4u);
    EXPECT_LE(batch->meshCount(), 10u);
}

TEST_F(StaticBatchTest, ThePieceThatGoesFirstGivesTheOthersTheirDrawsBackAndTheBatchGoes) {
    buildCourse();
    engine::GameObject& leaving = pieces[4]->gameObject();
    leaving.setActive(false);
    engine::Image without;
    drawsOfAFrame(&without);
    leaving.setActive(true);
    batch->merge(pieces);
    ASSERT_EQ(batch->pieceCount(), pieces.size());

    leaving.destroy();
    game->scene().flushRemovals();
    EXPECT_EQ(segment->getComponent<engine::StaticBatch>(), nullptr) << "the batch is removed";
    engine::Image after;
    drawsOfAFrame(&after);
    EXPECT_LT(rmse(without, after), 0.002) << "every other piece draws itself again";
}

TEST_F(StaticBatchTest, TheBatchGoingFirstGivesEveryPieceItsDrawBack) {
    buildCourse();
    engine::Image separate;
    drawsOfAFrame(&separate);
    batch->merge(pieces);
    segment->destroy();
    game->scene().flushRemovals();
    engine::Image after;
    drawsOfAFrame(&after);
    EXPECT_LT(rmse(separate, after), 0.002);
}

TEST_F(StaticBatchTest, LeavesAloneWhatItCannotMerge) {
    buildCourse();
    engine::MeshRenderer& ownValue = *pieces[0];
    engine::PropertyBlock block;
    block.setColor("_Color", {1, 0, 0, 1});
    block.setFloat("_Gloss", 0.9f);  // not the tint: it would be lost in a merged mesh
    ownValue.setPropertyBlock(block);
    engine::MeshRenderer& otherLayer = *pieces[1];
    otherLayer.gameObject().setLayer(5);
    engine::MeshRenderer& switchedOff = *pieces[2];
    switchedOff.setEnabled(false);
    engine::MeshRenderer& mergedElsewhere = *pieces[3];
    engine::GameObject& other = game->scene().createObject("Other segment");
    other.addComponent<engine::StaticBatch>().merge({&mergedElsewhere});
    ASSERT_EQ(mergedElsewhere.batch(), other.getComponent<engine::StaticBatch>());

    batch->merge(pieces);
    EXPECT_EQ(batch->pieceCount(), pieces.size() - 4);
    for (engine::MeshRenderer* kept : {&ownValue, &otherLayer, &switchedOff}) EXPECT_EQ(kept->batch(), nullptr);
    EXPECT_EQ(mergedElsewhere.batch(), other.getComponent<engine::StaticBatch>());
}

}  // namespace
