// The campaign's cutscenes as Cutscene::defineAll writes them: one row per scene in the order of
// definition, its layers farthest first, and its subtitles by language in ascending start time.
// The b scenes of the pairs 13, 15, 17, 19, 21 and 23 show the layers of their a scene.
#include "game/presentation/cutscene_scenes.h"

#include "content/asset_ids.h"

namespace {
using namespace AssetIds::Object;

// The row order is the layer order. The second number never rises down the table, from 200 to 60
// with the last two equal, but the first may: scene1_6 has 68 and the nearer scene1_7 has 70.
// Sorting by the first number would therefore swap layers.
const CutsceneLayerRow scene1Layers[] = {
    {scene1_1, 160.0f, 200.0f},
    {scene1_2, 140.0f, 180.0f},
    {scene1_3, 130.0f, 170.0f},
    {scene1_4, 95.0f, 110.0f},
    {scene1_5, 75.0f, 100.0f},
    {scene1_6, 68.0f, 90.0f},
    {scene1_7, 70.0f, 80.0f},
    {scene1_8, 60.0f, 70.0f},
    {scene1_9, 48.0f, 60.0f},
    {scene1_10, 40.0f, 60.0f},
};
const CutsceneSubtitleRow scene1Default[] = {
    {u"Cutscene1Ang_1_1", 0.0f},
    {u"Cutscene1Ang_1_2", 5.7f},
    {u"Cutscene1Ang_1_3", 10.55f},
    {u"Cutscene1Ang_1_4", 14.6f},
};
// Timed on its own, not shared with the default: the second line starts at 5.8 instead of 5.7, the
// others at the same times.
const CutsceneSubtitleRow scene1German[] = {
    {u"Cutscene1DE_1_1", 0.0f},
    {u"Cutscene1DE_1_2", 5.8f},
    {u"Cutscene1DE_1_3", 10.55f},
    {u"Cutscene1DE_1_4", 14.6f},
};
const CutsceneSubtitleRow scene1Polish[] = {
    {u"Cutscene1PL_1_1", 0.0f},
    {u"Cutscene1PL_1_2", 5.7f},
    {u"Cutscene1PL_1_3", 10.8f},
    {u"Cutscene1PL_1_4", 14.7f},
};

// Eight layers, ending at 60 and 70. The first number rises once, from 68 to 70 between scene2_6
// and scene2_7.
const CutsceneLayerRow scene2Layers[] = {
    {scene2_1, 160.0f, 200.0f},
    {scene2_2, 140.0f, 180.0f},
    {scene2_3, 130.0f, 170.0f},
    {scene2_4, 95.0f, 110.0f},
    {scene2_5, 85.0f, 100.0f},
    {scene2_6, 68.0f, 90.0f},
    {scene2_7, 70.0f, 80.0f},
    {scene2_8, 60.0f, 70.0f},
};
// Six lines, the last starting at 21, so the scene has to run longer than that for it to be seen.
const CutsceneSubtitleRow scene2Default[] = {
    {u"Cutscene1Ang_2_1", 0.0f},
    {u"Cutscene1Ang_2_2", 4.5f},
    {u"Cutscene1Ang_2_3", 9.5f},
    {u"Cutscene1Ang_2_4", 13.0f},
    {u"Cutscene1Ang_2_5", 16.5f},
    {u"Cutscene1Ang_2_6", 21.0f},
};
// The same six start times as scene2Default; a change of timing there does not reach this table by
// itself.
const CutsceneSubtitleRow scene2German[] = {
    {u"Cutscene1DE_2_1", 0.0f},
    {u"Cutscene1DE_2_2", 4.5f},
    {u"Cutscene1DE_2_3", 9.5f},
    {u"Cutscene1DE_2_4", 13.0f},
    {u"Cutscene1DE_2_5", 16.5f},
    {u"Cutscene1DE_2_6", 21.0f},
};
// Five lines against the default's six, so rows of the two tables cannot be paired by index: the
// fourth starts at 14 here and at 13 there.
const CutsceneSubtitleRow scene2Polish[] = {
    {u"Cutscene1PL_2_1", 0.0f},
    {u"Cutscene1PL_2_2", 5.2f},
    {u"Cutscene1PL_2_3", 8.3f},
    {u"Cutscene1PL_2_4", 14.0f},
    {u"Cutscene1PL_2_5", 18.7f},
};

// The step after scene3_5 is the large one here: the second number falls from 140 to 90, while
// scene3_4 and scene3_5 stay close to the far layers.
const CutsceneLayerRow scene3Layers[] = {
    {scene3_1, 160.0f, 200.0f},
    {scene3_2, 140.0f, 180.0f},
    {scene3_3, 130.0f, 170.0f},
    {scene3_4, 118.0f, 150.0f},
    {scene3_5, 100.0f, 140.0f},
    {scene3_6, 65.0f, 90.0f},
    {scene3_7, 70.0f, 80.0f},
    {scene3_8, 60.0f, 70.0f},
};
// Five lines with uneven gaps: 3.0 between the second and third, 6.6 between the third and fourth.
const CutsceneSubtitleRow scene3Default[] = {
    {u"Cutscene1Ang_3_1", 0.0f},
    {u"Cutscene1Ang_3_2", 4.6f},
    {u"Cutscene1Ang_3_3", 7.6f},
    {u"Cutscene1Ang_3_4", 14.2f},
    {u"Cutscene1Ang_3_5", 18.0f},
};
// Start times equal to scene3Default in all five rows; only the keys differ.
const CutsceneSubtitleRow scene3German[] = {
    {u"Cutscene1DE_3_1", 0.0f},
    {u"Cutscene1DE_3_2", 4.6f},
    {u"Cutscene1DE_3_3", 7.6f},
    {u"Cutscene1DE_3_4", 14.2f},
    {u"Cutscene1DE_3_5", 18.0f},
};
// As many lines as the default, but each one after the first starts earlier: 4, 6, 14 and 17
// against 4.6, 7.6, 14.2 and 18.
const CutsceneSubtitleRow scene3Polish[] = {
    {u"Cutscene1PL_3_1", 0.0f},
    {u"Cutscene1PL_3_2", 4.0f},
    {u"Cutscene1PL_3_3", 6.0f},
    {u"Cutscene1PL_3_4", 14.0f},
    {u"Cutscene1PL_3_5", 17.0f},
};

// scene4_4 and scene4_5 share the second number 110, and the first rises from 80 to 95 between
// them, so only the row order tells which of the two comes first.
const CutsceneLayerRow scene4Layers[] = {
    {scene4_1, 160.0f, 200.0f},
    {scene4_2, 140.0f, 180.0f},
    {scene4_3, 130.0f, 170.0f},
    {scene4_4, 80.0f, 110.0f},
    {scene4_5, 95.0f, 110.0f},
    {scene4_6, 75.0f, 100.0f},
    {scene4_7, 68.0f, 90.0f},
    {scene4_8, 70.0f, 80.0f},
    {scene4_9, 60.0f, 70.0f},
};
// Four lines with long gaps of 7, 7 and 6.2.
const CutsceneSubtitleRow scene4Default[] = {
    {u"Cutscene1Ang_4_1", 0.0f},
    {u"Cutscene1Ang_4_2", 7.0f},
    {u"Cutscene1Ang_4_3", 14.0f},
    {u"Cutscene1Ang_4_4", 20.2f},
};
// Keeps the default's four start times, under the German keys.
const CutsceneSubtitleRow scene4German[] = {
    {u"Cutscene1DE_4_1", 0.0f},
    {u"Cutscene1DE_4_2", 7.0f},
    {u"Cutscene1DE_4_3", 14.0f},
    {u"Cutscene1DE_4_4", 20.2f},
};
// Splits the scene into six lines instead of four. Only the third, at 7, meets a later start of
// the default, whose second line begins there.
const CutsceneSubtitleRow scene4Polish[] = {
    {u"Cutscene1PL_4_1", 0.0f},
    {u"Cutscene1PL_4_2", 2.9f},
    {u"Cutscene1PL_4_3", 7.0f},
    {u"Cutscene1PL_4_4", 10.4f},
    {u"Cutscene1PL_4_5", 13.0f},
    {u"Cutscene1PL_4_6", 19.0f},
};

// Here the first number falls in every row, from 160 to 40; the last two layers share the second
// number 60.
const CutsceneLayerRow scene5Layers[] = {
    {scene5_1, 160.0f, 200.0f},
    {scene5_2, 140.0f, 180.0f},
    {scene5_3, 130.0f, 170.0f},
    {scene5_4, 95.0f, 110.0f},
    {scene5_5, 85.0f, 100.0f},
    {scene5_6, 75.0f, 90.0f},
    {scene5_7, 58.0f, 80.0f},
    {scene5_8, 50.0f, 70.0f},
    {scene5_9, 48.0f, 60.0f},
    {scene5_10, 40.0f, 60.0f},
};
// Seven lines, the last at 34.4; the gaps lie between 4.1 and 6.5.
const CutsceneSubtitleRow scene5Default[] = {
    {u"Cutscene1Ang_5_1", 0.0f},
    {u"Cutscene1Ang_5_2", 6.5f},
    {u"Cutscene1Ang_5_3", 10.6f},
    {u"Cutscene1Ang_5_4", 16.4f},
    {u"Cutscene1Ang_5_5", 22.5f},
    {u"Cutscene1Ang_5_6", 28.6f},
    {u"Cutscene1Ang_5_7", 34.4f},
};
// Row for row the start times of scene5Default.
const CutsceneSubtitleRow scene5German[] = {
    {u"Cutscene1DE_5_1", 0.0f},
    {u"Cutscene1DE_5_2", 6.5f},
    {u"Cutscene1DE_5_3", 10.6f},
    {u"Cutscene1DE_5_4", 16.4f},
    {u"Cutscene1DE_5_5", 22.5f},
    {u"Cutscene1DE_5_6", 28.6f},
    {u"Cutscene1DE_5_7", 34.4f},
};
const CutsceneSubtitleRow scene5Polish[] = {
    {u"Cutscene1PL_5_1", 0.0f},
    {u"Cutscene1PL_5_2", 7.3f},
    {u"Cutscene1PL_5_3", 10.8f},
    {u"Cutscene1PL_5_4", 16.2f},
    {u"Cutscene1PL_5_5", 22.2f},
    {u"Cutscene1PL_5_6", 28.9f},
    {u"Cutscene1PL_5_7", 34.5f},
};

// Eight layers whose first number rises once, from 68 to 70 between scene6_5 and scene6_6; the
// second falls in every row down to 70.
const CutsceneLayerRow scene6Layers[] = {
    {scene6_1, 160.0f, 200.0f},
    {scene6_2, 140.0f, 180.0f},
    {scene6_3, 130.0f, 170.0f},
    {scene6_4, 95.0f, 110.0f},
    {scene6_5, 68.0f, 100.0f},
    {scene6_6, 70.0f, 90.0f},
    {scene6_7, 60.0f, 80.0f},
    {scene6_8, 48.0f, 70.0f},
};
// Six lines; the longest gap, 7, lies between the second and the third.
const CutsceneSubtitleRow scene6Default[] = {
    {u"Cutscene1Ang_6_1", 0.0f},
    {u"Cutscene1Ang_6_2", 5.3f},
    {u"Cutscene1Ang_6_3", 12.3f},
    {u"Cutscene1Ang_6_4", 18.3f},
    {u"Cutscene1Ang_6_5", 24.6f},
    {u"Cutscene1Ang_6_6", 29.5f},
};
// The default's six start times again, stored separately so that they can be tuned alone.
const CutsceneSubtitleRow scene6German[] = {
    {u"Cutscene1DE_6_1", 0.0f},
    {u"Cutscene1DE_6_2", 5.3f},
    {u"Cutscene1DE_6_3", 12.3f},
    {u"Cutscene1DE_6_4", 18.3f},
    {u"Cutscene1DE_6_5", 24.6f},
    {u"Cutscene1DE_6_6", 29.5f},
};
// One line fewer than the default. The fourth starts at 18.3 in both, the third at 14.8 instead of
// 12.3.
const CutsceneSubtitleRow scene6Polish[] = {
    {u"Cutscene1PL_6_1", 0.0f},
    {u"Cutscene1PL_6_2", 5.4f},
    {u"Cutscene1PL_6_3", 14.8f},
    {u"Cutscene1PL_6_4", 18.3f},
    {u"Cutscene1PL_6_5", 25.6f},
};

// The number pairs of scene 1 with one difference: the nearest layer has 50 as its second number,
// not 60, so no two layers are equal in it.
const CutsceneLayerRow scene7Layers[] = {
    {scene7_1, 160.0f, 200.0f},
    {scene7_2, 140.0f, 180.0f},
    {scene7_3, 130.0f, 170.0f},
    {scene7_4, 95.0f, 110.0f},
    {scene7_5, 75.0f, 100.0f},
    {scene7_6, 68.0f, 90.0f},
    {scene7_7, 70.0f, 80.0f},
    {scene7_8, 60.0f, 70.0f},
    {scene7_9, 48.0f, 60.0f},
    {scene7_10, 40.0f, 50.0f},
};
// Nine lines, with the last starting at 37.4; the shortest gap is 3.5, from 5 to 8.5.
const CutsceneSubtitleRow scene7Default[] = {
    {u"Cutscene1Ang_7_1", 0.0f},
    {u"Cutscene1Ang_7_2", 5.0f},
    {u"Cutscene1Ang_7_3", 8.5f},
    {u"Cutscene1Ang_7_4", 13.2f},
    {u"Cutscene1Ang_7_5", 17.8f},
    {u"Cutscene1Ang_7_6", 24.0f},
    {u"Cutscene1Ang_7_7", 28.0f},
    {u"Cutscene1Ang_7_8", 33.5f},
    {u"Cutscene1Ang_7_9", 37.4f},
};
// Nine lines at the default's start times.
const CutsceneSubtitleRow scene7German[] = {
    {u"Cutscene1DE_7_1", 0.0f},
    {u"Cutscene1DE_7_2", 5.0f},
    {u"Cutscene1DE_7_3", 8.5f},
    {u"Cutscene1DE_7_4", 13.2f},
    {u"Cutscene1DE_7_5", 17.8f},
    {u"Cutscene1DE_7_6", 24.0f},
    {u"Cutscene1DE_7_7", 28.0f},
    {u"Cutscene1DE_7_8", 33.5f},
    {u"Cutscene1DE_7_9", 37.4f},
};
// Ten lines against nine. The first five stay within 0.6 of the default; from the sixth on the
// starts run ahead of it, row by row, and the extra line starts at 37.
const CutsceneSubtitleRow scene7Polish[] = {
    {u"Cutscene1PL_7_1", 0.0f},
    {u"Cutscene1PL_7_2", 5.6f},
    {u"Cutscene1PL_7_3", 8.6f},
    {u"Cutscene1PL_7_4", 13.4f},
    {u"Cutscene1PL_7_5", 18.0f},
    {u"Cutscene1PL_7_6", 23.0f},
    {u"Cutscene1PL_7_7", 27.3f},
    {u"Cutscene1PL_7_8", 29.9f},
    {u"Cutscene1PL_7_9", 33.9f},
    {u"Cutscene1PL_7_10", 37.0f},
};

// scene8_6 and scene8_8 both have 60 as their first number with scene8_7 at 70 between them; the
// second number still falls steadily, 90, 80, 70.
const CutsceneLayerRow scene8Layers[] = {
    {scene8_1, 160.0f, 200.0f},
    {scene8_2, 140.0f, 180.0f},
    {scene8_3, 130.0f, 170.0f},
    {scene8_4, 80.0f, 110.0f},
    {scene8_5, 75.0f, 100.0f},
    {scene8_6, 60.0f, 90.0f},
    {scene8_7, 70.0f, 80.0f},
    {scene8_8, 60.0f, 70.0f},
};
// Six lines; the fifth is followed after only 3, at 24.5.
const CutsceneSubtitleRow scene8Default[] = {
    {u"Cutscene1Ang_8_1", 0.0f},
    {u"Cutscene1Ang_8_2", 5.5f},
    {u"Cutscene1Ang_8_3", 11.5f},
    {u"Cutscene1Ang_8_4", 15.5f},
    {u"Cutscene1Ang_8_5", 21.5f},
    {u"Cutscene1Ang_8_6", 24.5f},
};
// Start times as in scene8Default, all six.
const CutsceneSubtitleRow scene8German[] = {
    {u"Cutscene1DE_8_1", 0.0f},
    {u"Cutscene1DE_8_2", 5.5f},
    {u"Cutscene1DE_8_3", 11.5f},
    {u"Cutscene1DE_8_4", 15.5f},
    {u"Cutscene1DE_8_5", 21.5f},
    {u"Cutscene1DE_8_6", 24.5f},
};
// Starts its second line later than the default, 6 against 5.5, and each of the following four
// earlier, the fifth by 4.5.
const CutsceneSubtitleRow scene8Polish[] = {
    {u"Cutscene1PL_8_1", 0.0f},
    {u"Cutscene1PL_8_2", 6.0f},
    {u"Cutscene1PL_8_3", 9.5f},
    {u"Cutscene1PL_8_4", 13.4f},
    {u"Cutscene1PL_8_5", 17.0f},
    {u"Cutscene1PL_8_6", 23.8f},
};

// Eleven layers, the nearest at 36 and 40. The second number falls in every row; the first rises
// once, from 68 to 70.
const CutsceneLayerRow scene9Layers[] = {
    {scene9_1, 160.0f, 200.0f},
    {scene9_2, 140.0f, 180.0f},
    {scene9_3, 130.0f, 170.0f},
    {scene9_4, 95.0f, 110.0f},
    {scene9_5, 78.0f, 100.0f},
    {scene9_6, 68.0f, 90.0f},
    {scene9_7, 70.0f, 80.0f},
    {scene9_8, 60.0f, 70.0f},
    {scene9_9, 48.0f, 60.0f},
    {scene9_10, 40.0f, 50.0f},
    {scene9_11, 36.0f, 40.0f},
};
// Four lines, with 9 between the second and the third. This scene has no German table; its row in
// CutsceneRows holds an empty list in that place.
const CutsceneSubtitleRow scene9Default[] = {
    {u"Cutscene1Ang_9_1", 0.0f},
    {u"Cutscene1Ang_9_2", 7.5f},
    {u"Cutscene1Ang_9_3", 16.5f},
    {u"Cutscene1Ang_9_4", 22.5f},
};
// Seven lines against the default's four. The fourth is followed after only 1.5, from 11.8 to
// 13.3.
const CutsceneSubtitleRow scene9Polish[] = {
    {u"Cutscene1PL_9_1", 0.0f},
    {u"Cutscene1PL_9_2", 4.3f},
    {u"Cutscene1PL_9_3", 7.8f},
    {u"Cutscene1PL_9_4", 11.8f},
    {u"Cutscene1PL_9_5", 13.3f},
    {u"Cutscene1PL_9_6", 16.8f},
    {u"Cutscene1PL_9_7", 21.8f},
};

// The same number pairs as scene 1, but with objects of its own.
const CutsceneLayerRow scene10aLayers[] = {
    {scene10a_1, 160.0f, 200.0f},
    {scene10a_2, 140.0f, 180.0f},
    {scene10a_3, 130.0f, 170.0f},
    {scene10a_4, 95.0f, 110.0f},
    {scene10a_5, 75.0f, 100.0f},
    {scene10a_6, 68.0f, 90.0f},
    {scene10a_7, 70.0f, 80.0f},
    {scene10a_8, 60.0f, 70.0f},
    {scene10a_9, 48.0f, 60.0f},
    {scene10a_10, 40.0f, 60.0f},
};
// Four lines starting at 0, 6, 10 and 17.
const CutsceneSubtitleRow scene10aDefault[] = {
    {u"Cutscene1Ang_10A_1", 0.0f},
    {u"Cutscene1Ang_10A_2", 6.0f},
    {u"Cutscene1Ang_10A_3", 10.0f},
    {u"Cutscene1Ang_10A_4", 17.0f},
};
// Same start times as scene10aDefault.
const CutsceneSubtitleRow scene10aGerman[] = {
    {u"Cutscene1DE_10A_1", 0.0f},
    {u"Cutscene1DE_10A_2", 6.0f},
    {u"Cutscene1DE_10A_3", 10.0f},
    {u"Cutscene1DE_10A_4", 17.0f},
};
// Five lines instead of four; the third is close to the default's, 10.3 against 10, while the last
// starts 2.3 after the default's last.
const CutsceneSubtitleRow scene10aPolish[] = {
    {u"Cutscene1PL_10A_1", 0.0f},
    {u"Cutscene1PL_10A_2", 4.2f},
    {u"Cutscene1PL_10A_3", 10.3f},
    {u"Cutscene1PL_10A_4", 14.7f},
    {u"Cutscene1PL_10A_5", 19.3f},
};

// Unlike the later b scenes, this one has layer objects of its own and one layer fewer than its a
// scene, so the two tables are independent.
const CutsceneLayerRow scene10bLayers[] = {
    {scene10b_1, 160.0f, 200.0f},
    {scene10b_2, 140.0f, 180.0f},
    {scene10b_3, 130.0f, 170.0f},
    {scene10b_4, 95.0f, 110.0f},
    {scene10b_5, 75.0f, 90.0f},
    {scene10b_6, 68.0f, 80.0f},
    {scene10b_7, 60.0f, 70.0f},
    {scene10b_8, 48.0f, 60.0f},
    {scene10b_9, 40.0f, 60.0f},
};
// Three lines, the fewest of any default table, with 9 between the second and the third.
const CutsceneSubtitleRow scene10bDefault[] = {
    {u"Cutscene1Ang_10B_1", 0.0f},
    {u"Cutscene1Ang_10B_2", 6.0f},
    {u"Cutscene1Ang_10B_3", 15.0f},
};
// The default's three start times.
const CutsceneSubtitleRow scene10bGerman[] = {
    {u"Cutscene1DE_10B_1", 0.0f},
    {u"Cutscene1DE_10B_2", 6.0f},
    {u"Cutscene1DE_10B_3", 15.0f},
};
const CutsceneSubtitleRow scene10bPolish[] = {
    {u"Cutscene1PL_10B_1", 0.0f},
    {u"Cutscene1PL_10B_2", 5.9f},
    {u"Cutscene1PL_10B_3", 8.3f},
    {u"Cutscene1PL_10B_4", 10.6f},
    {u"Cutscene1PL_10B_5", 13.3f},
    {u"Cutscene1PL_10B_6", 15.4f},
};

// Both numbers fall in every row here, down to 30 and 40.
const CutsceneLayerRow scene11Layers[] = {
    {scene11_1, 160.0f, 200.0f},
    {scene11_2, 140.0f, 180.0f},
    {scene11_3, 130.0f, 170.0f},
    {scene11_4, 95.0f, 110.0f},
    {scene11_5, 70.0f, 90.0f},
    {scene11_6, 68.0f, 80.0f},
    {scene11_7, 60.0f, 70.0f},
    {scene11_8, 48.0f, 60.0f},
    {scene11_9, 42.0f, 50.0f},
    {scene11_10, 30.0f, 40.0f},
};
// Six lines; the second follows after 3 already, the fifth only 7 after the fourth.
const CutsceneSubtitleRow scene11Default[] = {
    {u"Cutscene1Ang_11_1", 0.0f},
    {u"Cutscene1Ang_11_2", 3.0f},
    {u"Cutscene1Ang_11_3", 7.8f},
    {u"Cutscene1Ang_11_4", 14.0f},
    {u"Cutscene1Ang_11_5", 21.0f},
    {u"Cutscene1Ang_11_6", 25.8f},
};
// All six start times equal scene11Default.
const CutsceneSubtitleRow scene11German[] = {
    {u"Cutscene1DE_11_1", 0.0f},
    {u"Cutscene1DE_11_2", 3.0f},
    {u"Cutscene1DE_11_3", 7.8f},
    {u"Cutscene1DE_11_4", 14.0f},
    {u"Cutscene1DE_11_5", 21.0f},
    {u"Cutscene1DE_11_6", 25.8f},
};
// Five lines; the last starts at 21, where the default starts its fifth and still has one to come.
const CutsceneSubtitleRow scene11Polish[] = {
    {u"Cutscene1PL_11_1", 0.0f},
    {u"Cutscene1PL_11_2", 7.3f},
    {u"Cutscene1PL_11_3", 11.9f},
    {u"Cutscene1PL_11_4", 18.5f},
    {u"Cutscene1PL_11_5", 21.0f},
};

// Six layers, the fewest of any scene; their numbers are those of the first six of scene 11, so
// nothing lies nearer than 68 and 80.
const CutsceneLayerRow scene12Layers[] = {
    {scene12_1, 160.0f, 200.0f},
    {scene12_2, 140.0f, 180.0f},
    {scene12_3, 130.0f, 170.0f},
    {scene12_4, 95.0f, 110.0f},
    {scene12_5, 70.0f, 90.0f},
    {scene12_6, 68.0f, 80.0f},
};
// Four lines, the gaps growing from 6.6 to 7.7 towards the end.
const CutsceneSubtitleRow scene12Default[] = {
    {u"Cutscene1Ang_12_1", 0.0f},
    {u"Cutscene1Ang_12_2", 6.9f},
    {u"Cutscene1Ang_12_3", 13.5f},
    {u"Cutscene1Ang_12_4", 21.2f},
};
// Differs from the default in the last line only, which starts 2 earlier: 19.2 against 21.2.
const CutsceneSubtitleRow scene12German[] = {
    {u"Cutscene1DE_12_1", 0.0f},
    {u"Cutscene1DE_12_2", 6.9f},
    {u"Cutscene1DE_12_3", 13.5f},
    {u"Cutscene1DE_12_4", 19.2f},
};
const CutsceneSubtitleRow scene12Polish[] = {
    {u"Cutscene1PL_12_1", 0.0f},
    {u"Cutscene1PL_12_2", 6.9f},
    {u"Cutscene1PL_12_3", 14.2f},
    {u"Cutscene1PL_12_4", 19.6f},
};

// Also the source of scene 13b's layers: that table names these same objects, so removing one here
// from the assets affects both scenes.
const CutsceneLayerRow scene13aLayers[] = {
    {scene13a_1, 160.0f, 200.0f},
    {scene13a_2, 140.0f, 180.0f},
    {scene13a_3, 130.0f, 170.0f},
    {scene13a_4, 95.0f, 110.0f},
    {scene13a_5, 70.0f, 90.0f},
    {scene13a_6, 68.0f, 80.0f},
    {scene13a_7, 60.0f, 70.0f},
    {scene13a_8, 48.0f, 60.0f},
    {scene13a_9, 42.0f, 50.0f},
};
// Seven lines; the last gap is the longest, from 22 to 29.6.
const CutsceneSubtitleRow scene13aDefault[] = {
    {u"Cutscene1Ang_13A_1", 0.0f},
    {u"Cutscene1Ang_13A_2", 4.5f},
    {u"Cutscene1Ang_13A_3", 8.5f},
    {u"Cutscene1Ang_13A_4", 13.0f},
    {u"Cutscene1Ang_13A_5", 18.0f},
    {u"Cutscene1Ang_13A_6", 22.0f},
    {u"Cutscene1Ang_13A_7", 29.6f},
};
// Follows scene13aDefault in all seven start times.
const CutsceneSubtitleRow scene13aGerman[] = {
    {u"Cutscene1DE_13A_1", 0.0f},
    {u"Cutscene1DE_13A_2", 4.5f},
    {u"Cutscene1DE_13A_3", 8.5f},
    {u"Cutscene1DE_13A_4", 13.0f},
    {u"Cutscene1DE_13A_5", 18.0f},
    {u"Cutscene1DE_13A_6", 22.0f},
    {u"Cutscene1DE_13A_7", 29.6f},
};
// Six lines. The second waits until 8.5, where the default already starts its third, and the last
// starts at 24.7, well before the default's 29.6.
const CutsceneSubtitleRow scene13aPolish[] = {
    {u"Cutscene1PL_13A_1", 0.0f},
    {u"Cutscene1PL_13A_2", 8.5f},
    {u"Cutscene1PL_13A_3", 13.8f},
    {u"Cutscene1PL_13A_4", 18.4f},
    {u"Cutscene1PL_13A_5", 22.4f},
    {u"Cutscene1PL_13A_6", 24.7f},
};

// Names the scene13a objects with the same numbers. It is a copy, not a reference, so a change to
// scene13aLayers has to be made here too if both are to look alike.
const CutsceneLayerRow scene13bLayers[] = {
    {scene13a_1, 160.0f, 200.0f},
    {scene13a_2, 140.0f, 180.0f},
    {scene13a_3, 130.0f, 170.0f},
    {scene13a_4, 95.0f, 110.0f},
    {scene13a_5, 70.0f, 90.0f},
    {scene13a_6, 68.0f, 80.0f},
    {scene13a_7, 60.0f, 70.0f},
    {scene13a_8, 48.0f, 60.0f},
    {scene13a_9, 42.0f, 50.0f},
};
// The layers are shared with 13a but the lines are not: seven keys of its own, with the third at
// 8.7 and the last at 26.4.
const CutsceneSubtitleRow scene13bDefault[] = {
    {u"Cutscene1Ang_13B_1", 0.0f},
    {u"Cutscene1Ang_13B_2", 4.5f},
    {u"Cutscene1Ang_13B_3", 8.7f},
    {u"Cutscene1Ang_13B_4", 12.7f},
    {u"Cutscene1Ang_13B_5", 17.2f},
    {u"Cutscene1Ang_13B_6", 22.6f},
    {u"Cutscene1Ang_13B_7", 26.4f},
};
// The seven start times of scene13bDefault, not those of 13a.
const CutsceneSubtitleRow scene13bGerman[] = {
    {u"Cutscene1DE_13B_1", 0.0f},
    {u"Cutscene1DE_13B_2", 4.5f},
    {u"Cutscene1DE_13B_3", 8.7f},
    {u"Cutscene1DE_13B_4", 12.7f},
    {u"Cutscene1DE_13B_5", 17.2f},
    {u"Cutscene1DE_13B_6", 22.6f},
    {u"Cutscene1DE_13B_7", 26.4f},
};
// Six lines against seven, the last starting at 24.6.
const CutsceneSubtitleRow scene13bPolish[] = {
    {u"Cutscene1PL_13B_1", 0.0f},
    {u"Cutscene1PL_13B_2", 6.7f},
    {u"Cutscene1PL_13B_3", 11.8f},
    {u"Cutscene1PL_13B_4", 17.1f},
    {u"Cutscene1PL_13B_5", 20.0f},
    {u"Cutscene1PL_13B_6", 24.6f},
};

// Ten layers reaching the lowest first number of all the scenes, 25. scene14_4 has the same pair
// as scene3_4, 118 and 150.
const CutsceneLayerRow scene14Layers[] = {
    {scene14_1, 160.0f, 200.0f},
    {scene14_2, 140.0f, 180.0f},
    {scene14_3, 130.0f, 170.0f},
    {scene14_4, 118.0f, 150.0f},
    {scene14_5, 70.0f, 90.0f},
    {scene14_6, 68.0f, 80.0f},
    {scene14_7, 58.0f, 70.0f},
    {scene14_8, 52.0f, 60.0f},
    {scene14_9, 36.0f, 50.0f},
    {scene14_10, 25.0f, 40.0f},
};
// Eight lines, from 0 to 29, with gaps between 3 and 5.
const CutsceneSubtitleRow scene14Default[] = {
    {u"Cutscene1Ang_14_1", 0.0f},
    {u"Cutscene1Ang_14_2", 4.5f},
    {u"Cutscene1Ang_14_3", 8.4f},
    {u"Cutscene1Ang_14_4", 13.0f},
    {u"Cutscene1Ang_14_5", 18.0f},
    {u"Cutscene1Ang_14_6", 21.0f},
    {u"Cutscene1Ang_14_7", 25.5f},
    {u"Cutscene1Ang_14_8", 29.0f},
};
// Start times taken over from the default, eight rows.
const CutsceneSubtitleRow scene14German[] = {
    {u"Cutscene1DE_14_1", 0.0f},
    {u"Cutscene1DE_14_2", 4.5f},
    {u"Cutscene1DE_14_3", 8.4f},
    {u"Cutscene1DE_14_4", 13.0f},
    {u"Cutscene1DE_14_5", 18.0f},
    {u"Cutscene1DE_14_6", 21.0f},
    {u"Cutscene1DE_14_7", 25.5f},
    {u"Cutscene1DE_14_8", 29.0f},
};
// Eight lines, none of them earlier than the default's; the seventh is equal at 25.5, and the
// fourth trails by 0.2.
const CutsceneSubtitleRow scene14Polish[] = {
    {u"Cutscene1PL_14_1", 0.0f},
    {u"Cutscene1PL_14_2", 4.8f},
    {u"Cutscene1PL_14_3", 8.5f},
    {u"Cutscene1PL_14_4", 13.2f},
    {u"Cutscene1PL_14_5", 18.5f},
    {u"Cutscene1PL_14_6", 21.7f},
    {u"Cutscene1PL_14_7", 25.5f},
    {u"Cutscene1PL_14_8", 29.7f},
};

// The number pairs of scene 11 with other objects; scene 15b uses these objects again.
const CutsceneLayerRow scene15aLayers[] = {
    {scene15a_1, 160.0f, 200.0f},
    {scene15a_2, 140.0f, 180.0f},
    {scene15a_3, 130.0f, 170.0f},
    {scene15a_4, 95.0f, 110.0f},
    {scene15a_5, 70.0f, 90.0f},
    {scene15a_6, 68.0f, 80.0f},
    {scene15a_7, 60.0f, 70.0f},
    {scene15a_8, 48.0f, 60.0f},
    {scene15a_9, 42.0f, 50.0f},
    {scene15a_10, 30.0f, 40.0f},
};
// Seven lines; the fifth has the longest gap after it, 7.7, from 18.3 to 26.
const CutsceneSubtitleRow scene15aDefault[] = {
    {u"Cutscene1Ang_15A_1", 0.0f},
    {u"Cutscene1Ang_15A_2", 5.0f},
    {u"Cutscene1Ang_15A_3", 8.5f},
    {u"Cutscene1Ang_15A_4", 12.8f},
    {u"Cutscene1Ang_15A_5", 18.3f},
    {u"Cutscene1Ang_15A_6", 26.0f},
    {u"Cutscene1Ang_15A_7", 30.0f},
};
// Equal to scene15aDefault in its start times.
const CutsceneSubtitleRow scene15aGerman[] = {
    {u"Cutscene1DE_15A_1", 0.0f},
    {u"Cutscene1DE_15A_2", 5.0f},
    {u"Cutscene1DE_15A_3", 8.5f},
    {u"Cutscene1DE_15A_4", 12.8f},
    {u"Cutscene1DE_15A_5", 18.3f},
    {u"Cutscene1DE_15A_6", 26.0f},
    {u"Cutscene1DE_15A_7", 30.0f},
};
// Seven lines, each after the first later than the default's, from 0.2 in the fifth to 2.1 in the
// fourth.
const CutsceneSubtitleRow scene15aPolish[] = {
    {u"Cutscene1PL_15A_1", 0.0f},
    {u"Cutscene1PL_15A_2", 5.8f},
    {u"Cutscene1PL_15A_3", 9.4f},
    {u"Cutscene1PL_15A_4", 14.9f},
    {u"Cutscene1PL_15A_5", 18.5f},
    {u"Cutscene1PL_15A_6", 26.2f},
    {u"Cutscene1PL_15A_7", 31.6f},
};

// The ten rows of scene15aLayers written out again; they have to be kept equal by hand.
const CutsceneLayerRow scene15bLayers[] = {
    {scene15a_1, 160.0f, 200.0f},
    {scene15a_2, 140.0f, 180.0f},
    {scene15a_3, 130.0f, 170.0f},
    {scene15a_4, 95.0f, 110.0f},
    {scene15a_5, 70.0f, 90.0f},
    {scene15a_6, 68.0f, 80.0f},
    {scene15a_7, 60.0f, 70.0f},
    {scene15a_8, 48.0f, 60.0f},
    {scene15a_9, 42.0f, 50.0f},
    {scene15a_10, 30.0f, 40.0f},
};
// Seven lines; the fifth starts at 16 and the sixth only 1.4 later, which leaves little room to
// shift either without breaking the ascending order.
const CutsceneSubtitleRow scene15bDefault[] = {
    {u"Cutscene1Ang_15B_1", 0.0f},
    {u"Cutscene1Ang_15B_2", 6.0f},
    {u"Cutscene1Ang_15B_3", 9.5f},
    {u"Cutscene1Ang_15B_4", 13.5f},
    {u"Cutscene1Ang_15B_5", 16.0f},
    {u"Cutscene1Ang_15B_6", 17.4f},
    {u"Cutscene1Ang_15B_7", 23.9f},
};
// The same close pair at 16 and 17.4: all start times follow the default.
const CutsceneSubtitleRow scene15bGerman[] = {
    {u"Cutscene1DE_15B_1", 0.0f},
    {u"Cutscene1DE_15B_2", 6.0f},
    {u"Cutscene1DE_15B_3", 9.5f},
    {u"Cutscene1DE_15B_4", 13.5f},
    {u"Cutscene1DE_15B_5", 16.0f},
    {u"Cutscene1DE_15B_6", 17.4f},
    {u"Cutscene1DE_15B_7", 23.9f},
};
// Five lines, without a pair as close as the default's; the last starts at 23.6, near the
// default's 23.9.
const CutsceneSubtitleRow scene15bPolish[] = {
    {u"Cutscene1PL_15B_1", 0.0f},
    {u"Cutscene1PL_15B_2", 6.3f},
    {u"Cutscene1PL_15B_3", 10.3f},
    {u"Cutscene1PL_15B_4", 16.2f},
    {u"Cutscene1PL_15B_5", 23.6f},
};

// The first number rises twice, from 74 to 80 and from 55 to 58. scene16_4 and scene16_5 share the
// second number 110, so here too the order of the rows has to be kept as it is.
const CutsceneLayerRow scene16Layers[] = {
    {scene16_1, 160.0f, 200.0f},
    {scene16_2, 140.0f, 180.0f},
    {scene16_3, 130.0f, 170.0f},
    {scene16_4, 74.0f, 110.0f},
    {scene16_5, 80.0f, 110.0f},
    {scene16_6, 68.0f, 100.0f},
    {scene16_7, 64.0f, 90.0f},
    {scene16_8, 55.0f, 80.0f},
    {scene16_9, 58.0f, 70.0f},
    {scene16_10, 50.0f, 60.0f},
};
// Eight lines, the last starting at 39.5, later than in any other default table.
const CutsceneSubtitleRow scene16Default[] = {
    {u"Cutscene1Ang_16_1", 0.0f},
    {u"Cutscene1Ang_16_2", 6.0f},
    {u"Cutscene1Ang_16_3", 11.0f},
    {u"Cutscene1Ang_16_4", 19.0f},
    {u"Cutscene1Ang_16_5", 25.0f},
    {u"Cutscene1Ang_16_6", 29.0f},
    {u"Cutscene1Ang_16_7", 35.5f},
    {u"Cutscene1Ang_16_8", 39.5f},
};
// One start differs from the default: the sixth line begins at 29.5 instead of 29.
const CutsceneSubtitleRow scene16German[] = {
    {u"Cutscene1DE_16_1", 0.0f},
    {u"Cutscene1DE_16_2", 6.0f},
    {u"Cutscene1DE_16_3", 11.0f},
    {u"Cutscene1DE_16_4", 19.0f},
    {u"Cutscene1DE_16_5", 25.0f},
    {u"Cutscene1DE_16_6", 29.5f},
    {u"Cutscene1DE_16_7", 35.5f},
    {u"Cutscene1DE_16_8", 39.5f},
};
// Nine lines; the last starts at 42.4, the latest start in all the tables.
const CutsceneSubtitleRow scene16Polish[] = {
    {u"Cutscene1PL_16_1", 0.0f},
    {u"Cutscene1PL_16_2", 6.0f},
    {u"Cutscene1PL_16_3", 12.0f},
    {u"Cutscene1PL_16_4", 19.2f},
    {u"Cutscene1PL_16_5", 25.3f},
    {u"Cutscene1PL_16_6", 28.8f},
    {u"Cutscene1PL_16_7", 36.2f},
    {u"Cutscene1PL_16_8", 38.4f},
    {u"Cutscene1PL_16_9", 42.4f},
};

// Eleven layers. The first number rises once, from 68 to 70; the second falls in every row down to
// 40. Scene 17b shows the same objects.
const CutsceneLayerRow scene17aLayers[] = {
    {scene17a_1, 160.0f, 200.0f},
    {scene17a_2, 140.0f, 180.0f},
    {scene17a_3, 130.0f, 170.0f},
    {scene17a_4, 85.0f, 110.0f},
    {scene17a_5, 78.0f, 100.0f},
    {scene17a_6, 68.0f, 90.0f},
    {scene17a_7, 70.0f, 80.0f},
    {scene17a_8, 60.0f, 70.0f},
    {scene17a_9, 48.0f, 60.0f},
    {scene17a_10, 44.0f, 50.0f},
    {scene17a_11, 34.0f, 40.0f},
};
// Six lines, one fewer than the default of scene 17b.
const CutsceneSubtitleRow scene17aDefault[] = {
    {u"Cutscene1Ang_17A_1", 0.0f},
    {u"Cutscene1Ang_17A_2", 3.8f},
    {u"Cutscene1Ang_17A_3", 8.5f},
    {u"Cutscene1Ang_17A_4", 12.5f},
    {u"Cutscene1Ang_17A_5", 17.0f},
    {u"Cutscene1Ang_17A_6", 23.5f},
};
// Start times identical to scene17aDefault.
const CutsceneSubtitleRow scene17aGerman[] = {
    {u"Cutscene1DE_17A_1", 0.0f},
    {u"Cutscene1DE_17A_2", 3.8f},
    {u"Cutscene1DE_17A_3", 8.5f},
    {u"Cutscene1DE_17A_4", 12.5f},
    {u"Cutscene1DE_17A_5", 17.0f},
    {u"Cutscene1DE_17A_6", 23.5f},
};
// Seven lines against six; the second to the fifth each start between 1.0 and 2.3 after the
// default's, and the extra one starts at 27.8.
const CutsceneSubtitleRow scene17aPolish[] = {
    {u"Cutscene1PL_17A_1", 0.0f},
    {u"Cutscene1PL_17A_2", 5.0f},
    {u"Cutscene1PL_17A_3", 9.7f},
    {u"Cutscene1PL_17A_4", 13.5f},
    {u"Cutscene1PL_17A_5", 19.3f},
    {u"Cutscene1PL_17A_6", 22.1f},
    {u"Cutscene1PL_17A_7", 27.8f},
};

// Repeats the eleven rows of scene17aLayers, objects included.
const CutsceneLayerRow scene17bLayers[] = {
    {scene17a_1, 160.0f, 200.0f},
    {scene17a_2, 140.0f, 180.0f},
    {scene17a_3, 130.0f, 170.0f},
    {scene17a_4, 85.0f, 110.0f},
    {scene17a_5, 78.0f, 100.0f},
    {scene17a_6, 68.0f, 90.0f},
    {scene17a_7, 70.0f, 80.0f},
    {scene17a_8, 60.0f, 70.0f},
    {scene17a_9, 48.0f, 60.0f},
    {scene17a_10, 44.0f, 50.0f},
    {scene17a_11, 34.0f, 40.0f},
};
// Seven lines. The second starts at 3.8 as in 17a, but the times part from there on: the fourth
// begins at 16.2 against 12.5.
const CutsceneSubtitleRow scene17bDefault[] = {
    {u"Cutscene1Ang_17B_1", 0.0f},
    {u"Cutscene1Ang_17B_2", 3.8f},
    {u"Cutscene1Ang_17B_3", 8.3f},
    {u"Cutscene1Ang_17B_4", 16.2f},
    {u"Cutscene1Ang_17B_5", 20.1f},
    {u"Cutscene1Ang_17B_6", 24.8f},
    {u"Cutscene1Ang_17B_7", 27.0f},
};
// Keeps all seven times of scene17bDefault.
const CutsceneSubtitleRow scene17bGerman[] = {
    {u"Cutscene1DE_17B_1", 0.0f},
    {u"Cutscene1DE_17B_2", 3.8f},
    {u"Cutscene1DE_17B_3", 8.3f},
    {u"Cutscene1DE_17B_4", 16.2f},
    {u"Cutscene1DE_17B_5", 20.1f},
    {u"Cutscene1DE_17B_6", 24.8f},
    {u"Cutscene1DE_17B_7", 27.0f},
};
// The last three lines start with the default's at 20.1, 24.8 and 27; the second and third are
// later and the fourth earlier, at 15.15 against 16.2.
const CutsceneSubtitleRow scene17bPolish[] = {
    {u"Cutscene1PL_17B_1", 0.0f},
    {u"Cutscene1PL_17B_2", 5.4f},
    {u"Cutscene1PL_17B_3", 10.1f},
    {u"Cutscene1PL_17B_4", 15.15f},
    {u"Cutscene1PL_17B_5", 20.1f},
    {u"Cutscene1PL_17B_6", 24.8f},
    {u"Cutscene1PL_17B_7", 27.0f},
};

// The number pairs of scene 11's first eight layers; the nearest stands at 48 and 60.
const CutsceneLayerRow scene18Layers[] = {
    {scene18_1, 160.0f, 200.0f},
    {scene18_2, 140.0f, 180.0f},
    {scene18_3, 130.0f, 170.0f},
    {scene18_4, 95.0f, 110.0f},
    {scene18_5, 70.0f, 90.0f},
    {scene18_6, 68.0f, 80.0f},
    {scene18_7, 60.0f, 70.0f},
    {scene18_8, 48.0f, 60.0f},
};
// Six lines with gaps of 6 and more, except the last, which follows after 3.5.
const CutsceneSubtitleRow scene18Default[] = {
    {u"Cutscene1Ang_18_1", 0.0f},
    {u"Cutscene1Ang_18_2", 6.2f},
    {u"Cutscene1Ang_18_3", 13.0f},
    {u"Cutscene1Ang_18_4", 20.0f},
    {u"Cutscene1Ang_18_5", 27.5f},
    {u"Cutscene1Ang_18_6", 31.0f},
};
// The default's start times, six rows.
const CutsceneSubtitleRow scene18German[] = {
    {u"Cutscene1DE_18_1", 0.0f},
    {u"Cutscene1DE_18_2", 6.2f},
    {u"Cutscene1DE_18_3", 13.0f},
    {u"Cutscene1DE_18_4", 20.0f},
    {u"Cutscene1DE_18_5", 27.5f},
    {u"Cutscene1DE_18_6", 31.0f},
};
// Five lines instead of six, each after the first somewhat later than the default's line of the
// same number; there is nothing beside the default's last at 31.
const CutsceneSubtitleRow scene18Polish[] = {
    {u"Cutscene1PL_18_1", 0.0f},
    {u"Cutscene1PL_18_2", 7.5f},
    {u"Cutscene1PL_18_3", 13.2f},
    {u"Cutscene1PL_18_4", 20.9f},
    {u"Cutscene1PL_18_5", 28.0f},
};

// The numbers of scene 17a with this scene's own eleven objects, used again by scene 19b.
const CutsceneLayerRow scene19aLayers[] = {
    {scene19a_1, 160.0f, 200.0f},
    {scene19a_2, 140.0f, 180.0f},
    {scene19a_3, 130.0f, 170.0f},
    {scene19a_4, 85.0f, 110.0f},
    {scene19a_5, 78.0f, 100.0f},
    {scene19a_6, 68.0f, 90.0f},
    {scene19a_7, 70.0f, 80.0f},
    {scene19a_8, 60.0f, 70.0f},
    {scene19a_9, 48.0f, 60.0f},
    {scene19a_10, 44.0f, 50.0f},
    {scene19a_11, 34.0f, 40.0f},
};
// Five lines; the third stays longest before the next begins, 7, from 8 to 15.
const CutsceneSubtitleRow scene19aDefault[] = {
    {u"Cutscene1Ang_19A_1", 0.0f},
    {u"Cutscene1Ang_19A_2", 4.2f},
    {u"Cutscene1Ang_19A_3", 8.0f},
    {u"Cutscene1Ang_19A_4", 15.0f},
    {u"Cutscene1Ang_19A_5", 20.8f},
};
// Same five start times as the default.
const CutsceneSubtitleRow scene19aGerman[] = {
    {u"Cutscene1DE_19A_1", 0.0f},
    {u"Cutscene1DE_19A_2", 4.2f},
    {u"Cutscene1DE_19A_3", 8.0f},
    {u"Cutscene1DE_19A_4", 15.0f},
    {u"Cutscene1DE_19A_5", 20.8f},
};
// Four lines against five. Its three later starts, 8.4, 15.3 and 20.7, lie close to the default's
// third, fourth and fifth, so row n here goes with row n + 1 there in time.
const CutsceneSubtitleRow scene19aPolish[] = {
    {u"Cutscene1PL_19A_1", 0.0f},
    {u"Cutscene1PL_19A_2", 8.4f},
    {u"Cutscene1PL_19A_3", 15.3f},
    {u"Cutscene1PL_19A_4", 20.7f},
};

// A written-out copy of scene19aLayers; nothing ties the two together when one is edited.
const CutsceneLayerRow scene19bLayers[] = {
    {scene19a_1, 160.0f, 200.0f},
    {scene19a_2, 140.0f, 180.0f},
    {scene19a_3, 130.0f, 170.0f},
    {scene19a_4, 85.0f, 110.0f},
    {scene19a_5, 78.0f, 100.0f},
    {scene19a_6, 68.0f, 90.0f},
    {scene19a_7, 70.0f, 80.0f},
    {scene19a_8, 60.0f, 70.0f},
    {scene19a_9, 48.0f, 60.0f},
    {scene19a_10, 44.0f, 50.0f},
    {scene19a_11, 34.0f, 40.0f},
};
// Six lines, one more than in 19a, and the last starts 7.5 after the fifth.
const CutsceneSubtitleRow scene19bDefault[] = {
    {u"Cutscene1Ang_19B_1", 0.0f},
    {u"Cutscene1Ang_19B_2", 3.7f},
    {u"Cutscene1Ang_19B_3", 8.2f},
    {u"Cutscene1Ang_19B_4", 11.7f},
    {u"Cutscene1Ang_19B_5", 15.8f},
    {u"Cutscene1Ang_19B_6", 23.3f},
};
// Follows scene19bDefault row by row.
const CutsceneSubtitleRow scene19bGerman[] = {
    {u"Cutscene1DE_19B_1", 0.0f},
    {u"Cutscene1DE_19B_2", 3.7f},
    {u"Cutscene1DE_19B_3", 8.2f},
    {u"Cutscene1DE_19B_4", 11.7f},
    {u"Cutscene1DE_19B_5", 15.8f},
    {u"Cutscene1DE_19B_6", 23.3f},
};
// Four lines; the second and the last start with the default's third and sixth, at 8.2 and 23.3.
const CutsceneSubtitleRow scene19bPolish[] = {
    {u"Cutscene1PL_19B_1", 0.0f},
    {u"Cutscene1PL_19B_2", 8.2f},
    {u"Cutscene1PL_19B_3", 16.0f},
    {u"Cutscene1PL_19B_4", 23.3f},
};

// The number pairs of scene 11 except in the fourth layer, which has 85 where that one has 95.
const CutsceneLayerRow scene20Layers[] = {
    {scene20_1, 160.0f, 200.0f},
    {scene20_2, 140.0f, 180.0f},
    {scene20_3, 130.0f, 170.0f},
    {scene20_4, 85.0f, 110.0f},
    {scene20_5, 70.0f, 90.0f},
    {scene20_6, 68.0f, 80.0f},
    {scene20_7, 60.0f, 70.0f},
    {scene20_8, 48.0f, 60.0f},
    {scene20_9, 42.0f, 50.0f},
    {scene20_10, 30.0f, 40.0f},
};
// Four lines, the last already at 14.5.
const CutsceneSubtitleRow scene20Default[] = {
    {u"Cutscene1Ang_20_1", 0.0f},
    {u"Cutscene1Ang_20_2", 5.6f},
    {u"Cutscene1Ang_20_3", 10.8f},
    {u"Cutscene1Ang_20_4", 14.5f},
};
// Takes the same four start times as the default.
const CutsceneSubtitleRow scene20German[] = {
    {u"Cutscene1DE_20_1", 0.0f},
    {u"Cutscene1DE_20_2", 5.6f},
    {u"Cutscene1DE_20_3", 10.8f},
    {u"Cutscene1DE_20_4", 14.5f},
};
// Four lines spread wider than the default's: the delay grows from 0.5 in the second to 3.4 in the
// third and 6.1 in the fourth, which starts at 20.6.
const CutsceneSubtitleRow scene20Polish[] = {
    {u"Cutscene1PL_20_1", 0.0f},
    {u"Cutscene1PL_20_2", 6.1f},
    {u"Cutscene1PL_20_3", 14.2f},
    {u"Cutscene1PL_20_4", 20.6f},
};

// Once more the number pairs of scene 17a, with objects that scene 21b shares.
const CutsceneLayerRow scene21aLayers[] = {
    {scene21a_1, 160.0f, 200.0f},
    {scene21a_2, 140.0f, 180.0f},
    {scene21a_3, 130.0f, 170.0f},
    {scene21a_4, 85.0f, 110.0f},
    {scene21a_5, 78.0f, 100.0f},
    {scene21a_6, 68.0f, 90.0f},
    {scene21a_7, 70.0f, 80.0f},
    {scene21a_8, 60.0f, 70.0f},
    {scene21a_9, 48.0f, 60.0f},
    {scene21a_10, 44.0f, 50.0f},
    {scene21a_11, 34.0f, 40.0f},
};
// Six lines; the fourth and fifth are only 2.5 apart, at 16 and 18.5.
const CutsceneSubtitleRow scene21aDefault[] = {
    {u"Cutscene1Ang_21A_1", 0.0f},
    {u"Cutscene1Ang_21A_2", 6.4f},
    {u"Cutscene1Ang_21A_3", 11.5f},
    {u"Cutscene1Ang_21A_4", 16.0f},
    {u"Cutscene1Ang_21A_5", 18.5f},
    {u"Cutscene1Ang_21A_6", 24.2f},
};
// Start times as in scene21aDefault.
const CutsceneSubtitleRow scene21aGerman[] = {
    {u"Cutscene1DE_21A_1", 0.0f},
    {u"Cutscene1DE_21A_2", 6.4f},
    {u"Cutscene1DE_21A_3", 11.5f},
    {u"Cutscene1DE_21A_4", 16.0f},
    {u"Cutscene1DE_21A_5", 18.5f},
    {u"Cutscene1DE_21A_6", 24.2f},
};
// Six lines, each after the first earlier than the default's; the third is 4.5 ahead, 7 against
// 11.5.
const CutsceneSubtitleRow scene21aPolish[] = {
    {u"Cutscene1PL_21A_1", 0.0f},
    {u"Cutscene1PL_21A_2", 4.0f},
    {u"Cutscene1PL_21A_3", 7.0f},
    {u"Cutscene1PL_21A_4", 11.7f},
    {u"Cutscene1PL_21A_5", 16.5f},
    {u"Cutscene1PL_21A_6", 21.8f},
};

// The same eleven objects and numbers as scene21aLayers, to be changed together with it.
const CutsceneLayerRow scene21bLayers[] = {
    {scene21a_1, 160.0f, 200.0f},
    {scene21a_2, 140.0f, 180.0f},
    {scene21a_3, 130.0f, 170.0f},
    {scene21a_4, 85.0f, 110.0f},
    {scene21a_5, 78.0f, 100.0f},
    {scene21a_6, 68.0f, 90.0f},
    {scene21a_7, 70.0f, 80.0f},
    {scene21a_8, 60.0f, 70.0f},
    {scene21a_9, 48.0f, 60.0f},
    {scene21a_10, 44.0f, 50.0f},
    {scene21a_11, 34.0f, 40.0f},
};
// Four lines against the six of 21a, with gaps between 6.1 and 7.
const CutsceneSubtitleRow scene21bDefault[] = {
    {u"Cutscene1Ang_21B_1", 0.0f},
    {u"Cutscene1Ang_21B_2", 7.0f},
    {u"Cutscene1Ang_21B_3", 13.4f},
    {u"Cutscene1Ang_21B_4", 19.5f},
};
// The four start times of scene21bDefault.
const CutsceneSubtitleRow scene21bGerman[] = {
    {u"Cutscene1DE_21B_1", 0.0f},
    {u"Cutscene1DE_21B_2", 7.0f},
    {u"Cutscene1DE_21B_3", 13.4f},
    {u"Cutscene1DE_21B_4", 19.5f},
};
// Five lines; the second starts at 4.3, well before the default's at 7, and the last at 21.8,
// after the default's last.
const CutsceneSubtitleRow scene21bPolish[] = {
    {u"Cutscene1PL_21B_1", 0.0f},
    {u"Cutscene1PL_21B_2", 4.3f},
    {u"Cutscene1PL_21B_3", 8.4f},
    {u"Cutscene1PL_21B_4", 14.8f},
    {u"Cutscene1PL_21B_5", 21.8f},
};

// The first number stays level at 70 from scene22_6 to scene22_7 and never rises; only the second
// number, 90 and then 80, sets the two apart.
const CutsceneLayerRow scene22Layers[] = {
    {scene22_1, 160.0f, 200.0f},
    {scene22_2, 140.0f, 180.0f},
    {scene22_3, 130.0f, 170.0f},
    {scene22_4, 85.0f, 110.0f},
    {scene22_5, 78.0f, 100.0f},
    {scene22_6, 70.0f, 90.0f},
    {scene22_7, 70.0f, 80.0f},
    {scene22_8, 55.0f, 70.0f},
    {scene22_9, 48.0f, 60.0f},
    {scene22_10, 42.0f, 50.0f},
    {scene22_11, 34.0f, 40.0f},
};
// Six lines, the last starting at 29.2.
const CutsceneSubtitleRow scene22Default[] = {
    {u"Cutscene1Ang_22_1", 0.0f},
    {u"Cutscene1Ang_22_2", 7.0f},
    {u"Cutscene1Ang_22_3", 12.2f},
    {u"Cutscene1Ang_22_4", 19.5f},
    {u"Cutscene1Ang_22_5", 23.0f},
    {u"Cutscene1Ang_22_6", 29.2f},
};
// All six start times are the default's.
const CutsceneSubtitleRow scene22German[] = {
    {u"Cutscene1DE_22_1", 0.0f},
    {u"Cutscene1DE_22_2", 7.0f},
    {u"Cutscene1DE_22_3", 12.2f},
    {u"Cutscene1DE_22_4", 19.5f},
    {u"Cutscene1DE_22_5", 23.0f},
    {u"Cutscene1DE_22_6", 29.2f},
};
const CutsceneSubtitleRow scene22Polish[] = {
    {u"Cutscene1PL_22_1", 0.0f},
    {u"Cutscene1PL_22_2", 7.2f},
    {u"Cutscene1PL_22_2", 11.1f},
    {u"Cutscene1PL_22_3", 16.2f},
    {u"Cutscene1PL_22_4", 19.8f},
    {u"Cutscene1PL_22_5", 23.6f},
};

// Differs in numbers from scene 13a only in its two nearest layers, 52 and 44 instead of 48 and
// 42. Scene 23b uses these objects too.
const CutsceneLayerRow scene23aLayers[] = {
    {scene23a_1, 160.0f, 200.0f},
    {scene23a_2, 140.0f, 180.0f},
    {scene23a_3, 130.0f, 170.0f},
    {scene23a_4, 95.0f, 110.0f},
    {scene23a_5, 70.0f, 90.0f},
    {scene23a_6, 68.0f, 80.0f},
    {scene23a_7, 60.0f, 70.0f},
    {scene23a_8, 52.0f, 60.0f},
    {scene23a_9, 44.0f, 50.0f},
};
// Five lines, one fewer than in 23b.
const CutsceneSubtitleRow scene23aDefault[] = {
    {u"Cutscene1Ang_23A_1", 0.0f},
    {u"Cutscene1Ang_23A_2", 6.5f},
    {u"Cutscene1Ang_23A_3", 11.3f},
    {u"Cutscene1Ang_23A_4", 15.5f},
    {u"Cutscene1Ang_23A_5", 22.0f},
};
// Start times equal to the default's five.
const CutsceneSubtitleRow scene23aGerman[] = {
    {u"Cutscene1DE_23A_1", 0.0f},
    {u"Cutscene1DE_23A_2", 6.5f},
    {u"Cutscene1DE_23A_3", 11.3f},
    {u"Cutscene1DE_23A_4", 15.5f},
    {u"Cutscene1DE_23A_5", 22.0f},
};
// Five lines near the default's: the third is the furthest off, 10.1 against 11.3.
const CutsceneSubtitleRow scene23aPolish[] = {
    {u"Cutscene1PL_23A_1", 0.0f},
    {u"Cutscene1PL_23A_2", 6.6f},
    {u"Cutscene1PL_23A_3", 10.1f},
    {u"Cutscene1PL_23A_4", 15.4f},
    {u"Cutscene1PL_23A_5", 22.8f},
};

// The nine rows of scene23aLayers again, kept as a separate table.
const CutsceneLayerRow scene23bLayers[] = {
    {scene23a_1, 160.0f, 200.0f},
    {scene23a_2, 140.0f, 180.0f},
    {scene23a_3, 130.0f, 170.0f},
    {scene23a_4, 95.0f, 110.0f},
    {scene23a_5, 70.0f, 90.0f},
    {scene23a_6, 68.0f, 80.0f},
    {scene23a_7, 60.0f, 70.0f},
    {scene23a_8, 52.0f, 60.0f},
    {scene23a_9, 44.0f, 50.0f},
};
// Six lines of its own despite the shared layers; the third is held for 7.8, from 11.5 to 19.3.
const CutsceneSubtitleRow scene23bDefault[] = {
    {u"Cutscene1Ang_23B_1", 0.0f},
    {u"Cutscene1Ang_23B_2", 7.7f},
    {u"Cutscene1Ang_23B_3", 11.5f},
    {u"Cutscene1Ang_23B_4", 19.3f},
    {u"Cutscene1Ang_23B_5", 24.4f},
    {u"Cutscene1Ang_23B_6", 28.4f},
};
// Uses the six start times of scene23bDefault.
const CutsceneSubtitleRow scene23bGerman[] = {
    {u"Cutscene1DE_23B_1", 0.0f},
    {u"Cutscene1DE_23B_2", 7.7f},
    {u"Cutscene1DE_23B_3", 11.5f},
    {u"Cutscene1DE_23B_4", 19.3f},
    {u"Cutscene1DE_23B_5", 24.4f},
    {u"Cutscene1DE_23B_6", 28.4f},
};
// Six lines; the fourth starts with the default's at 19.3, the second 1.6 before it and the third
// 1.5 after it.
const CutsceneSubtitleRow scene23bPolish[] = {
    {u"Cutscene1PL_23B_1", 0.0f},
    {u"Cutscene1PL_23B_2", 6.1f},
    {u"Cutscene1PL_23B_3", 13.0f},
    {u"Cutscene1PL_23B_4", 19.3f},
    {u"Cutscene1PL_23B_5", 24.2f},
    {u"Cutscene1PL_23B_6", 28.0f},
};

}  // namespace

// Joins each scene's name and its two string keys with the tables above. The subtitle lists are
// told apart by position alone, default, German, Polish, so a missing language needs its empty
// braces, as in scene9; without them the Polish list would move into the German place. The a and b
// scenes of a pair have different second strings but the same music string, Cutscenes_Music_13 for
// both 13a and 13b. There are 30 rows: with a larger CutsceneRowCount the rest would be left empty
// without an error, with a smaller one the code does not compile.
const CutsceneRow CutsceneRows[CutsceneRowCount] = {
    {u"scene1", u"Cutscenes_1", u"Cutscenes_Music_1", RowList(scene1Layers),
     {RowList(scene1Default), RowList(scene1German), RowList(scene1Polish)}},
    {u"scene2", u"Cutscenes_2", u"Cutscenes_Music_2", RowList(scene2Layers),
     {RowList(scene2Default), RowList(scene2German), RowList(scene2Polish)}},
    {u"scene3", u"Cutscenes_3", u"Cutscenes_Music_3", RowList(scene3Layers),
     {RowList(scene3Default), RowList(scene3German), RowList(scene3Polish)}},
    {u"scene4", u"Cutscenes_4", u"Cutscenes_Music_4", RowList(scene4Layers),
     {RowList(scene4Default), RowList(scene4German), RowList(scene4Polish)}},
    {u"scene5", u"Cutscenes_5", u"Cutscenes_Music_5", RowList(scene5Layers),
     {RowList(scene5Default), RowList(scene5German), RowList(scene5Polish)}},
    {u"scene6", u"Cutscenes_6", u"Cutscenes_Music_6", RowList(scene6Layers),
     {RowList(scene6Default), RowList(scene6German), RowList(scene6Polish)}},
    {u"scene7", u"Cutscenes_7", u"Cutscenes_Music_7", RowList(scene7Layers),
     {RowList(scene7Default), RowList(scene7German), RowList(scene7Polish)}},
    {u"scene8", u"Cutscenes_8", u"Cutscenes_Music_8", RowList(scene8Layers),
     {RowList(scene8Default), RowList(scene8German), RowList(scene8Polish)}},
    {u"scene9", u"Cutscenes_9", u"Cutscenes_Music_9", RowList(scene9Layers),
     {RowList(scene9Default), {}, RowList(scene9Polish)}},
    {u"scene10a", u"Cutscenes_10a", u"Cutscenes_Music_10", RowList(scene10aLayers),
     {RowList(scene10aDefault), RowList(scene10aGerman), RowList(scene10aPolish)}},
    {u"scene10b", u"Cutscenes_10b", u"Cutscenes_Music_10", RowList(scene10bLayers),
     {RowList(scene10bDefault), RowList(scene10bGerman), RowList(scene10bPolish)}},
    {u"scene11", u"Cutscenes_11", u"Cutscenes_Music_11", RowList(scene11Layers),
     {RowList(scene11Default), RowList(scene11German), RowList(scene11Polish)}},
    {u"scene12", u"Cutscenes_12", u"Cutscenes_Music_12", RowList(scene12Layers),
     {RowList(scene12Default), RowList(scene12German), RowList(scene12Polish)}},
    {u"scene13a", u"Cutscenes_13a", u"Cutscenes_Music_13", RowList(scene13aLayers),
     {RowList(scene13aDefault), RowList(scene13aGerman), RowList(scene13aPolish)}},
    {u"scene13b", u"Cutscenes_13b", u"Cutscenes_Music_13", RowList(scene13bLayers),
     {RowList(scene13bDefault), RowList(scene13bGerman), RowList(scene13bPolish)}},
    {u"scene14", u"Cutscenes_14", u"Cutscenes_Music_14", RowList(scene14Layers),
     {RowList(scene14Default), RowList(scene14German), RowList(scene14Polish)}},
    {u"scene15a", u"Cutscenes_15a", u"Cutscenes_Music_15", RowList(scene15aLayers),
     {RowList(scene15aDefault), RowList(scene15aGerman), RowList(scene15aPolish)}},
    {u"scene15b", u"Cutscenes_15b", u"Cutscenes_Music_15", RowList(scene15bLayers),
     {RowList(scene15bDefault), RowList(scene15bGerman), RowList(scene15bPolish)}},
    {u"scene16", u"Cutscenes_16", u"Cutscenes_Music_16", RowList(scene16Layers),
     {RowList(scene16Default), RowList(scene16German), RowList(scene16Polish)}},
    {u"scene17a", u"Cutscenes_17a", u"Cutscenes_Music_17", RowList(scene17aLayers),
     {RowList(scene17aDefault), RowList(scene17aGerman), RowList(scene17aPolish)}},
    {u"scene17b", u"Cutscenes_17b", u"Cutscenes_Music_17", RowList(scene17bLayers),
     {RowList(scene17bDefault), RowList(scene17bGerman), RowList(scene17bPolish)}},
    {u"scene18", u"Cutscenes_18", u"Cutscenes_Music_18", RowList(scene18Layers),
     {RowList(scene18Default), RowList(scene18German), RowList(scene18Polish)}},
    {u"scene19a", u"Cutscenes_19a", u"Cutscenes_Music_19", RowList(scene19aLayers),
     {RowList(scene19aDefault), RowList(scene19aGerman), RowList(scene19aPolish)}},
    {u"scene19b", u"Cutscenes_19b", u"Cutscenes_Music_19", RowList(scene19bLayers),
     {RowList(scene19bDefault), RowList(scene19bGerman), RowList(scene19bPolish)}},
    {u"scene20", u"Cutscenes_20", u"Cutscenes_Music_20", RowList(scene20Layers),
     {RowList(scene20Default), RowList(scene20German), RowList(scene20Polish)}},
    {u"scene21a", u"Cutscenes_21a", u"Cutscenes_Music_21", RowList(scene21aLayers),
     {RowList(scene21aDefault), RowList(scene21aGerman), RowList(scene21aPolish)}},
    {u"scene21b", u"Cutscenes_21b", u"Cutscenes_Music_21", RowList(scene21bLayers),
     {RowList(scene21bDefault), RowList(scene21bGerman), RowList(scene21bPolish)}},
    {u"scene22", u"Cutscenes_22", u"Cutscenes_Music_22", RowList(scene22Layers),
     {RowList(scene22Default), RowList(scene22German), RowList(scene22Polish)}},
    {u"scene23a", u"Cutscenes_23a", u"Cutscenes_Music_23", RowList(scene23aLayers),
     {RowList(scene23aDefault), RowList(scene23aGerman), RowList(scene23aPolish)}},
    {u"scene23b", u"Cutscenes_23b", u"Cutscenes_Music_23", RowList(scene23bLayers),
     {RowList(scene23bDefault), RowList(scene23bGerman), RowList(scene23bPolish)}},
};
