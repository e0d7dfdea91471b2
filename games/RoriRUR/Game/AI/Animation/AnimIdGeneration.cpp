// Which of a mesh's animations stands behind each packed id. The human AI's
// ids come from a table of name suffixes tried under every prefix of alarm
// level, weapon family and movement mode; each suffix names the fallbacks that
// let a mesh with fewer animations still serve the id. The player's being ids
// come from the being-animation naming scheme.

#include <cstdint>

#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"

namespace {

// One name suffix and the animation it stands for. The fallbacks are suffixes too, tried under the
// same prefix when the row's own name is missing. They are not followed from row to row:
// forward_aim2 has to list forward1 itself, because the fallback of forward_aim1 is not consulted
// on its behalf. A suffix may stand in several rows with different animations, as
// BackLeanLeftShootSeq1 does for the duck and the stand sequence, and then one mesh animation
// serves both ids.
struct SuffixEntry {
  const char* suffix;
  // The part of the packed id that comes from the row. Two rows may share it: forward_aim1 and
  // Forward1_Smoke both give A_FORWARD_AIM1, so under one prefix Forward1_Smoke and its fallback
  // count only when the mesh has neither forward_aim1 nor forward1.
  EAIAnimationsHuman animation;
  // Null means the row has no fallback at all. The second fallback is then not looked at either,
  // so a single fallback belongs in this field.
  const char* fallback1;
  const char* fallback2;
  bool pump;  // the pump-action variant of the shot
};

// In this order: the first name found for an id stays.
constexpr SuffixEntry kSuffixes[] = {
    {"Reload", A_WEAPON_RELOAD, nullptr, nullptr, false},
    {"ReloadBullet", A_WEAPON_RELOAD_BULLET, nullptr, nullptr, false},
    {"ReloadEnd", A_WEAPON_RELOAD_END, nullptr, nullptr, false},
    {"Stand3", A_STAND, nullptr, nullptr, false},
    {"Stand", A_STAND1, "Stand3", nullptr, false},
    {"coop_fast_forward1", A_COOP_FAST_FORWARD1, "Stand3", nullptr, false},
    {"forward1", A_FORWARD1, nullptr, nullptr, false},
    {"forward2", A_FORWARD2, "forward1", nullptr, false},
    {"forward3", A_FORWARD3, "forward1", nullptr, false},
    {"forward4", A_FORWARD4, "forward1", nullptr, false},
    {"forward5", A_FORWARD5, "forward1", nullptr, false},
    {"forward_aim1", A_FORWARD_AIM1, "forward1", nullptr, false},
    {"forward_aim2", A_FORWARD_AIM2, "forward_aim1", "forward1", false},
    {"forward_aim3", A_FORWARD_AIM3, "forward_aim1", "forward1", false},
    {"forward_aim4", A_FORWARD_AIM4, "forward_aim1", "forward1", false},
    {"forward_aim5", A_FORWARD_AIM5, "forward_aim1", "forward1", false},
    {"backward1", A_BACKWARD1, nullptr, nullptr, false},
    {"backward2", A_BACKWARD2, "backward1", nullptr, false},
    {"backward3", A_BACKWARD3, "backward1", nullptr, false},
    {"backward_aim1", A_BACKWARD_AIM1, "backward1", nullptr, false},
    {"backward_aim2", A_BACKWARD_AIM2, "backward_aim1", "backward1", false},
    {"backward_aim3", A_BACKWARD_AIM3, "backward_aim1", "backward1", false},
    {"strafe_left1", A_STRAFE_LEFT1, nullptr, nullptr, false},
    {"strafe_left2", A_STRAFE_LEFT2, "strafe_left1", nullptr, false},
    {"strafe_left3", A_STRAFE_LEFT3, "strafe_left1", nullptr, false},
    {"strafe_left_aim1", A_STRAFE_LEFT_AIM1, "strafe_left1", nullptr, false},
    {"strafe_left_aim2", A_STRAFE_LEFT_AIM2, "strafe_left_aim1", "strafe_left1", false},
    {"strafe_left_aim3", A_STRAFE_LEFT_AIM3, "strafe_left_aim1", "strafe_left1", false},
    {"strafe_right1", A_STRAFE_RIGHT1, nullptr, nullptr, false},
    {"strafe_right2", A_STRAFE_RIGHT2, "strafe_right1", nullptr, false},
    {"strafe_right3", A_STRAFE_RIGHT3, "strafe_right1", nullptr, false},
    {"strafe_right_aim1", A_STRAFE_RIGHT_AIM1, "strafe_right1", nullptr, false},
    {"strafe_right_aim2", A_STRAFE_RIGHT_AIM2, "strafe_right_aim1", "strafe_right1", false},
    {"strafe_right_aim3", A_STRAFE_RIGHT_AIM3, "strafe_right_aim1", "strafe_right1", false},
    {"RotateL", A_ROTATE_LEFT, nullptr, nullptr, false},
    {"RotateR", A_ROTATE_RIGHT, nullptr, nullptr, false},
    {"RotateL_45", A_ROTATE_LEFT_45, nullptr, nullptr, false},
    {"RotateR_45", A_ROTATE_RIGHT_45, nullptr, nullptr, false},
    {"RotateL_180", A_ROTATE_LEFT_180, nullptr, nullptr, false},
    {"RotateR_180", A_ROTATE_RIGHT_180, nullptr, nullptr, false},
    {"Stand_Smoke", A_STAND1_SMOKE, nullptr, nullptr, false},
    {"Stand3_Smoke", A_STAND_SMOKE, "Stand_Smoke", nullptr, false},
    {"Forward_Smoke", A_FORWARD_SMOKE, nullptr, nullptr, false},
    {"Forward1_Smoke", A_FORWARD_AIM1, "Forward_Smoke", nullptr, false},
    {"ForwardInjuried", A_FORWARD_INJURIED, nullptr, nullptr, false},
    {"consternation1", A_CONFUSED1, nullptr, nullptr, false},
    {"consternation2", A_CONFUSED2, nullptr, nullptr, false},
    {"consternation3", A_CONFUSED3, nullptr, nullptr, false},
    {"BurnDeath", A_WALLOWDIE, nullptr, nullptr, false},
    {"aim1", A_AIM1, nullptr, nullptr, false},
    {"aim2", A_AIM2, "aim1", nullptr, false},
    {"aim3", A_AIM3, "aim1", nullptr, false},
    {"aim4", A_AIM4, "aim1", nullptr, false},
    {"Aim5_AltFire", A_AIM5, nullptr, nullptr, false},
    {"stepl", A_AIM6, nullptr, nullptr, false},
    {"stepr", A_AIM7, nullptr, nullptr, false},
    {"leanleft_start", A_AIM8, nullptr, nullptr, false},
    {"leanright_start", A_AIM9, nullptr, nullptr, false},
    {"LeanStart", A_START_LEAN, nullptr, nullptr, false},
    {"LeanEnd", A_END_LEAN, nullptr, nullptr, false},
    {"leanleft_peek", A_LEAN_LOOK_LEFT, nullptr, nullptr, false},
    {"leanright_peek", A_LEAN_LOOK_RIGHT, nullptr, nullptr, false},
    {"LeanIdle1", A_LEAN_IDLE1, nullptr, nullptr, false},
    {"LeanIdle2", A_LEAN_IDLE2, nullptr, nullptr, false},
    {"LeanIdle3", A_LEAN_IDLE3, nullptr, nullptr, false},
    {"Aim1_Shot", A_WEAPON_FIRE1_RIGHT, nullptr, nullptr, false},
    {"Aim2_Shot", A_WEAPON_FIRE2_RIGHT, "Aim1_Shot", nullptr, false},
    {"Aim3_Shot", A_WEAPON_FIRE3_RIGHT, "Aim1_Shot", nullptr, false},
    {"Aim4_Shot", A_WEAPON_FIRE4_RIGHT, "Aim1_Shot", nullptr, false},
    {"Aim5_Shot", A_WEAPON_FIRE5_RIGHT, "Aim1_Shot", nullptr, false},
    {"StepL_Shot", A_WEAPON_FIRE6_RIGHT, nullptr, nullptr, false},
    {"StepR_Shot", A_WEAPON_FIRE7_RIGHT, nullptr, nullptr, false},
    {"leanleft_fire", A_WEAPON_FIRE8_RIGHT, nullptr, nullptr, false},
    {"leanright_fire", A_WEAPON_FIRE9_RIGHT, nullptr, nullptr, false},
    {"aim1_shot_short", A_WEAPON_FIRE1_RIGHT_SHORT, nullptr, nullptr, false},
    {"aim2_shot_short", A_WEAPON_FIRE2_RIGHT_SHORT, nullptr, nullptr, false},
    {"aim3_shot_short", A_WEAPON_FIRE3_RIGHT_SHORT, nullptr, nullptr, false},
    {"aim4_shot_short", A_WEAPON_FIRE4_RIGHT_SHORT, nullptr, nullptr, false},
    {"aim5_shot_short", A_WEAPON_FIRE5_RIGHT_SHORT, nullptr, nullptr, false},
    {"aim1_fury_shot", A_WEAPON_FIRE1_FURY_RIGHT, nullptr, nullptr, false},
    {"aim2_fury_shot", A_WEAPON_FIRE2_FURY_RIGHT, nullptr, nullptr, false},
    {"aim3_fury_shot", A_WEAPON_FIRE3_FURY_RIGHT, nullptr, nullptr, false},
    {"aim4_fury_shot", A_WEAPON_FIRE4_FURY_RIGHT, nullptr, nullptr, false},
    {"aim5_fury_shot", A_WEAPON_FIRE5_FURY_RIGHT, nullptr, nullptr, false},
    {"aim1_shot_left", A_WEAPON_FIRE1_LEFT, nullptr, nullptr, false},
    {"aim2_shot_left", A_WEAPON_FIRE2_LEFT, nullptr, nullptr, false},
    {"aim3_shot_left", A_WEAPON_FIRE3_LEFT, nullptr, nullptr, false},
    {"aim4_shot_left", A_WEAPON_FIRE4_LEFT, nullptr, nullptr, false},
    {"stepl_shot_left", A_WEAPON_FIRE6_LEFT, nullptr, nullptr, false},
    {"stepr_shot_left", A_WEAPON_FIRE7_LEFT, nullptr, nullptr, false},
    {"leanleft_fire_Left", A_WEAPON_FIRE8_LEFT, nullptr, nullptr, false},
    {"leanright_fire_Left", A_WEAPON_FIRE9_LEFT, nullptr, nullptr, false},
    {"aim1_fury_shot_left", A_WEAPON_FIRE1_FURY_LEFT, nullptr, nullptr, false},
    {"aim2_fury_shot_left", A_WEAPON_FIRE2_FURY_LEFT, nullptr, nullptr, false},
    {"aim3_fury_shot_left", A_WEAPON_FIRE3_FURY_LEFT, nullptr, nullptr, false},
    {"aim4_fury_shot_left", A_WEAPON_FIRE4_FURY_LEFT, nullptr, nullptr, false},
    {"aim5_fury_shot_left", A_WEAPON_FIRE5_FURY_LEFT, nullptr, nullptr, false},
    {"aim1_return", A_AIM1_RETURN, nullptr, nullptr, false},
    {"aim2_return", A_AIM2_RETURN, nullptr, nullptr, false},
    {"aim3_return", A_AIM3_RETURN, nullptr, nullptr, false},
    {"aim4_return", A_AIM4_RETURN, nullptr, nullptr, false},
    {"aim5_return", A_AIM5_RETURN, nullptr, nullptr, false},
    {"stepl_back", A_AIM6_RETURN, nullptr, nullptr, false},
    {"stepr_back", A_AIM7_RETURN, nullptr, nullptr, false},
    {"leanleft_end", A_AIM8_RETURN, nullptr, nullptr, false},
    {"leanright_end", A_AIM9_RETURN, nullptr, nullptr, false},
    {"DuckShootSeqLeft1_return", A_DUCK_LEFT_FIRE_SEQ1_RETURN, nullptr, nullptr, false},
    {"DuckShootSeqRight1_return", A_DUCK_RIGHT_FIRE_SEQ1_RETURN, nullptr, nullptr, false},
    {"DuckShootSeq1_return", A_DUCK_FIRE_SEQ1_RETURN, nullptr, nullptr, false},
    {"DuckShootSeq2_return", A_DUCK_FIRE_SEQ2_RETURN, nullptr, nullptr, false},
    {"Dynamite", A_THROW_GRENADE, nullptr, nullptr, false},
    {"Dynamite_Back", A_THROW_GRENADE_BACK, nullptr, nullptr, false},
    {"Shot_LeftThigh_F1", A_TAKE_HIT_LEFT_LEG_FRONT1, nullptr, nullptr, false},
    {"Shot_LeftThigh_B1", A_TAKE_HIT_LEFT_LEG_BACK1, nullptr, nullptr, false},
    {"Shot_LeftThigh_L1", A_TAKE_HIT_LEFT_LEG_LEFT1, nullptr, nullptr, false},
    {"Shot_LeftThigh_R1", A_TAKE_HIT_LEFT_LEG_RIGHT1, nullptr, nullptr, false},
    {"Shot_RightThigh_F1", A_TAKE_HIT_RIGHT_LEG_FRONT1, nullptr, nullptr, false},
    {"Shot_RightThigh_B1", A_TAKE_HIT_RIGHT_LEG_BACK1, nullptr, nullptr, false},
    {"Shot_RightThigh_L1", A_TAKE_HIT_RIGHT_LEG_LEFT1, nullptr, nullptr, false},
    {"Shot_RightThigh_R1", A_TAKE_HIT_RIGHT_LEG_RIGHT1, nullptr, nullptr, false},
    {"Shot_LeftArm_F1", A_TAKE_HIT_LEFT_ARM_FRONT1, nullptr, nullptr, false},
    {"Shot_LeftArm_B1", A_TAKE_HIT_LEFT_ARM_BACK1, nullptr, nullptr, false},
    {"Shot_LeftArm_L1", A_TAKE_HIT_LEFT_ARM_LEFT1, nullptr, nullptr, false},
    {"Shot_LeftArm_R1", A_TAKE_HIT_LEFT_ARM_RIGHT1, nullptr, nullptr, false},
    {"Shot_LeftArm_F1_WithoutStopping", A_TAKE_HIT_LEFT_ARM_FRONT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_LeftArm_B1_WithoutStopping", A_TAKE_HIT_LEFT_ARM_BACK1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_LeftArm_L1_WithoutStopping", A_TAKE_HIT_LEFT_ARM_LEFT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_LeftArm_R1_WithoutStopping", A_TAKE_HIT_LEFT_ARM_RIGHT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_RightArm_F1", A_TAKE_HIT_RIGHT_ARM_FRONT1, nullptr, nullptr, false},
    {"Shot_RightArm_B1", A_TAKE_HIT_RIGHT_ARM_BACK1, nullptr, nullptr, false},
    {"Shot_RightArm_L1", A_TAKE_HIT_RIGHT_ARM_LEFT1, nullptr, nullptr, false},
    {"Shot_RightArm_R1", A_TAKE_HIT_RIGHT_ARM_RIGHT1, nullptr, nullptr, false},
    {"Shot_RightArm_F1_WithoutStopping", A_TAKE_HIT_RIGHT_ARM_FRONT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_RightArm_B1_WithoutStopping", A_TAKE_HIT_RIGHT_ARM_BACK1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_RightArm_L1_WithoutStopping", A_TAKE_HIT_RIGHT_ARM_LEFT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_RightArm_R1_WithoutStopping", A_TAKE_HIT_RIGHT_ARM_RIGHT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_Torso_F1", A_TAKE_HIT_TORSO_FRONT1, nullptr, nullptr, false},
    {"Shot_Torso_F2", A_TAKE_HIT_TORSO_FRONT2, nullptr, nullptr, false},
    {"Shot_Torso_F3", A_TAKE_HIT_TORSO_FRONT3, nullptr, nullptr, false},
    {"Shot_Torso_B1", A_TAKE_HIT_TORSO_BACK1, nullptr, nullptr, false},
    {"Shot_Torso_L1", A_TAKE_HIT_TORSO_LEFT1, nullptr, nullptr, false},
    {"Shot_Torso_R1", A_TAKE_HIT_TORSO_RIGHT1, nullptr, nullptr, false},
    {"Shot_Torso_F1_WithoutStopping", A_TAKE_HIT_TORSO_FRONT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_Torso_F2_WithoutStopping", A_TAKE_HIT_TORSO_FRONT2_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_Torso_F3_WithoutStopping", A_TAKE_HIT_TORSO_FRONT3_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_Torso_B1_WithoutStopping", A_TAKE_HIT_TORSO_BACK1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_Torso_L1_WithoutStopping", A_TAKE_HIT_TORSO_LEFT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"Shot_Torso_R1_WithoutStopping", A_TAKE_HIT_TORSO_RIGHT1_WITHOUT_STOPPING, nullptr, nullptr, false},
    {"FallRight", A_FALL_RIGHT, nullptr, nullptr, false},
    {"FallLeft", A_FALL_LEFT, nullptr, nullptr, false},
    {"StandUpFromFall", A_STAND_UP_FROM_FALL, nullptr, nullptr, false},
    {"ShotDownSequence", A_SHOTDOWN_SEQUENCE_FORWARD, nullptr, nullptr, false},
    {"TwistBody", A_HORSE_BODY_TWIST, nullptr, nullptr, false},
    {"MoveNoise", A_HORSE_MOVE_NOISE, nullptr, nullptr, false},
    {"Shot", A_HORSE_SHOT, nullptr, nullptr, false},
    {"Reload", A_HORSE_RELOAD, nullptr, nullptr, false},
    {"Rear", A_HORSE_REAR, nullptr, nullptr, false},
    {"MeleeHit", A_WEAPON_MELEE_ATTACK, nullptr, nullptr, false},
    {"MeleeHit2", A_WEAPON_MELEE_ATTACK2, "MeleeHit", nullptr, false},
    {"MeleeHit3", A_WEAPON_MELEE_ATTACK3, "MeleeHit", nullptr, false},
    {"turnover", A_TURNOVER, nullptr, nullptr, false},
    {"turnovershotleft", A_TURNOVER_SHOT_LEFT, nullptr, nullptr, false},
    {"turnovershotright", A_TURNOVER_SHOT_RIGHT, nullptr, nullptr, false},
    {"jumpshotleft", A_JUMP_SHOT_LEFT, nullptr, nullptr, false},
    {"jumpshotright", A_JUMP_SHOT_RIGHT, nullptr, nullptr, false},
    {"wagon_draw", A_WAGON_DRAW_WEAPON, nullptr, nullptr, false},
    {"wagon_hide", A_WAGON_HIDE_WEAPON, nullptr, nullptr, false},
    {"wagon_idle", A_WAGON_IDLE, nullptr, nullptr, false},
    {"wagon_shoot_forward", A_WAGON_SHOOT_FORWARD, nullptr, nullptr, false},
    {"wagon_shoot_left", A_WAGON_SHOOT_LEFT, nullptr, nullptr, false},
    {"wagon_shoot_backward", A_WAGON_SHOOT_BACKWARD, nullptr, nullptr, false},
    {"wagon_shoot_right", A_WAGON_SHOOT_RIGHT, nullptr, nullptr, false},
    {"canoe_draw", A_CANOE_DRAW_WEAPON, nullptr, nullptr, false},
    {"canoe_hide", A_CANOE_HIDE_WEAPON, nullptr, nullptr, false},
    {"canoe_idle", A_CANOE_IDLE, nullptr, nullptr, false},
    {"canoe_shoot_forward", A_CANOE_SHOOT_FORWARD, nullptr, nullptr, false},
    {"canoe_shoot_left", A_CANOE_SHOOT_LEFT, nullptr, nullptr, false},
    {"canoe_shoot_backward", A_CANOE_SHOOT_BACKWARD, nullptr, nullptr, false},
    {"canoe_shoot_right", A_CANOE_SHOOT_RIGHT, nullptr, nullptr, false},
    {"FlingAside", A_FLING_ASIDE, nullptr, nullptr, false},
    {"Fire", A_WEAPON_FIRE, nullptr, nullptr, false},
    {"FirePump", A_WEAPON_FIRE, nullptr, nullptr, true},
    {"JumpForward", A_JUMP, nullptr, nullptr, false},
    {"BreakPanes", A_BREAK_PANES, nullptr, nullptr, false},
    {"GrabObject", A_GRAB_OBJECT, nullptr, nullptr, false},
    {"ThrowObject", A_THROW_OBJECT, nullptr, nullptr, false},
    {"ThrowLamp", A_THROW_LAMP, nullptr, nullptr, false},
    {"Struggle_Beg", A_STRUGGLE_BEG, nullptr, nullptr, false},
    {"Struggle_Grab", A_STRUGGLE_GRAB, nullptr, nullptr, false},
    {"Struggle", A_STRUGGLE, nullptr, nullptr, false},
    {"Struggle_End", A_STRUGGLE_END, nullptr, nullptr, false},
    {"Shot1Held", A_SHOT1_HELD, nullptr, nullptr, false},
    {"Shot1HeldEnd", A_SHOT1_HELD_END, nullptr, nullptr, false},
    {"Shot2Held", A_SHOT2_HELD, nullptr, nullptr, false},
    {"Shot2HeldEnd", A_SHOT2_HELD_END, nullptr, nullptr, false},
    {"Shot3Held", A_SHOT3_HELD, nullptr, nullptr, false},
    {"FinishHeld_Beg", A_FINISH_HELD_BEG, nullptr, nullptr, false},
    {"FinishHeld_Loop", A_FINISH_HELD_LOOP, nullptr, nullptr, false},
    {"FinishHeld_End", A_FINISH_HELD_END, nullptr, nullptr, false},
    {"Stunned", A_STUNNED, nullptr, nullptr, false},
    {"Bite", A_BITE, nullptr, nullptr, false},
    {"Bite", A_HANG_ON_CAR, nullptr, nullptr, false},
    {"FinishThrown_Beg", A_FINISH_THROWN_BEG, nullptr, nullptr, false},
    {"FinishThrown_Loop", A_FINISH_THROWN_LOOP, nullptr, nullptr, false},
    {"FinishThrown_End", A_FINISH_THROWN_END, nullptr, nullptr, false},
    {"HitReact_Front_LR1", A_HIT_REACT_FRONT_LR1, nullptr, nullptr, false},
    {"HitReact_Front_RL1", A_HIT_REACT_FRONT_RL1, nullptr, nullptr, false},
    {"HitReact_Back_LR1", A_HIT_REACT_BACK_LR1, nullptr, nullptr, false},
    {"HitReact_Back_RL1", A_HIT_REACT_BACK_RL1, nullptr, nullptr, false},
    {"HitReact_Left_LR1", A_HIT_REACT_LEFT_LR1, nullptr, nullptr, false},
    {"HitReact_Left_RL1", A_HIT_REACT_LEFT_RL1, nullptr, nullptr, false},
    {"HitReact_Right_LR1", A_HIT_REACT_RIGHT_LR1, nullptr, nullptr, false},
    {"HitReact_Right_RL1", A_HIT_REACT_RIGHT_RL1, nullptr, nullptr, false},
    {"OpenShotSeq1", A_OPEN_SHOT_SEQ1, nullptr, nullptr, false},
    {"OpenShotSeq2", A_OPEN_SHOT_SEQ2, nullptr, nullptr, false},
    {"OpenShotSeq3", A_OPEN_SHOT_SEQ3, nullptr, nullptr, false},
    {"ShotSeq1", A_SHOT_SEQ1, nullptr, nullptr, false},
    {"ShotSeq2", A_SHOT_SEQ2, nullptr, nullptr, false},
    {"ShotSeq3", A_SHOT_SEQ3, nullptr, nullptr, false},
    {"StillShotSeq1", A_STILL_SHOT_SEQ1, nullptr, nullptr, false},
    {"StillShotSeq2", A_STILL_SHOT_SEQ2, nullptr, nullptr, false},
    {"FurySeq", A_SHOT_SEQ_FURY, nullptr, nullptr, false},
    {"DuckShootSeq1", A_DUCK_FIRE_SEQ1, nullptr, nullptr, false},
    {"DuckShootSeq2", A_DUCK_FIRE_SEQ2, nullptr, nullptr, false},
    {"StandShootSeq1", A_DUCK_STAND_FIRE_SEQ1, nullptr, nullptr, false},
    {"DuckShootSeqLeft1", A_DUCK_LEFT_FIRE_SEQ1, nullptr, nullptr, false},
    {"DuckShootSeqRight1", A_DUCK_RIGHT_FIRE_SEQ1, nullptr, nullptr, false},
    {"BackLeanLeftShootSeq1", A_DUCK_LEAN_LEFT_FIRE_SEQ1, nullptr, nullptr, false},
    {"BackLeanRightShootSeq1", A_DUCK_LEAN_RIGHT_FIRE_SEQ1, nullptr, nullptr, false},
    {"BackLeanLeftShootSeq2", A_DUCK_LEAN_LEFT_FIRE_SEQ2, nullptr, nullptr, false},
    {"BackLeanRightShootSeq2", A_DUCK_LEAN_RIGHT_FIRE_SEQ2, nullptr, nullptr, false},
    {"BackLeanLeftShootSeq3", A_DUCK_LEAN_LEFT_FIRE_SEQ3, nullptr, nullptr, false},
    {"BackLeanRightShootSeq3", A_DUCK_LEAN_RIGHT_FIRE_SEQ3, nullptr, nullptr, false},
    {"BackLeanLeftShootSeq1", A_STAND_LEAN_LEFT_FIRE_SEQ1, nullptr, nullptr, false},
    {"BackLeanRightShootSeq1", A_STAND_LEAN_RIGHT_FIRE_SEQ1, nullptr, nullptr, false},
    {"BackLeanLeftShootSeq2", A_STAND_LEAN_LEFT_FIRE_SEQ2, nullptr, nullptr, false},
    {"BackLeanRightShootSeq2", A_STAND_LEAN_RIGHT_FIRE_SEQ2, nullptr, nullptr, false},
    {"BackLeanLeftShootSeq3", A_STAND_LEAN_LEFT_FIRE_SEQ3, nullptr, nullptr, false},
    {"BackLeanRightShootSeq3", A_STAND_LEAN_RIGHT_FIRE_SEQ3, nullptr, nullptr, false},
    {"IdleLookAround1", A_DUCK_IDLE_SEQ1, nullptr, nullptr, false},
    {"IdleLookAround2", A_DUCK_IDLE_SEQ2, nullptr, nullptr, false},
    {"IdlePeekUp", A_DUCK_IDLE_SEQ3, nullptr, nullptr, false},
    {"IdlePeekUpDown", A_DUCK_IDLE_SEQ4, nullptr, nullptr, false},
    {"IdlePeekLeft", A_DUCK_IDLE_SEQ5, nullptr, nullptr, false},
    {"IdlePeekRight2", A_DUCK_IDLE_SEQ6, nullptr, nullptr, false},
    {"IdlePeekLeft2", A_DUCK_IDLE_SEQ7, nullptr, nullptr, false},
    {"IdlePeekRight", A_DUCK_IDLE_SEQ8, nullptr, nullptr, false},
    {"IdleLookAroundShort1", A_DUCK_IDLE_SHORT_SEQ1, nullptr, nullptr, false},
    {"IdleLookAroundShort2", A_DUCK_IDLE_SHORT_SEQ2, nullptr, nullptr, false},
    {"IdlePeekLeft1", A_LEAN_LOOK_LEFT_SEQ1, nullptr, nullptr, false},
    {"IdlePeekRight1", A_LEAN_LOOK_RIGHT_SEQ1, nullptr, nullptr, false},
    {"IdlePeekLeft2", A_LEAN_LOOK_LEFT_SEQ2, nullptr, nullptr, false},
    {"IdlePeekRight2", A_LEAN_LOOK_RIGHT_SEQ2, nullptr, nullptr, false},
    {"IdlePeekLeft3", A_LEAN_LOOK_LEFT_SEQ3, nullptr, nullptr, false},
    {"IdlePeekRight3", A_LEAN_LOOK_RIGHT_SEQ3, nullptr, nullptr, false},
    {"start_forward", A_START_FORWARD, nullptr, nullptr, false},
    {"start_left", A_START_LEFT, nullptr, nullptr, false},
    {"start_backward", A_START_BACKWARD, nullptr, nullptr, false},
    {"start_right", A_START_RIGHT, nullptr, nullptr, false},
    {"duck_start_forward", A_DUCK_START_FORWARD, nullptr, nullptr, false},
    {"duck_start_left", A_DUCK_START_LEFT, nullptr, nullptr, false},
    {"duck_start_backward", A_DUCK_START_BACKWARD, nullptr, nullptr, false},
    {"duck_start_right", A_DUCK_START_RIGHT, nullptr, nullptr, false},
    {"stop_forward", A_STOP_FORWARD, nullptr, nullptr, false},
    {"stop_left", A_STOP_LEFT, nullptr, nullptr, false},
    {"stop_backward", A_STOP_BACKWARD, nullptr, nullptr, false},
    {"stop_right", A_STOP_RIGHT, nullptr, nullptr, false},
    {"run_to_walk", A_RUN_TO_WALK, nullptr, nullptr, false},
    {"walk_to_run", A_WALK_TO_RUN, nullptr, nullptr, false},
    {"coop_forward1", A_COOP_FORWARD1, nullptr, nullptr, false},
    {"coop_forward2", A_COOP_FORWARD2, nullptr, nullptr, false},
    {"coop_forward3", A_COOP_FORWARD3, nullptr, nullptr, false},
    {"coop_forward4", A_COOP_FORWARD4, nullptr, nullptr, false},
    {"coop_forward5", A_COOP_FORWARD5, nullptr, nullptr, false},
    {"coop_forward6", A_COOP_FORWARD6, nullptr, nullptr, false},
    {"stairs_up", A_STAIRS_UP, nullptr, nullptr, false},
    {"stairs_down", A_STAIRS_DOWN, nullptr, nullptr, false},
};
// Adding or removing a row stops the build until this count is changed too, so a row cannot be
// lost from the long table by accident.
static_assert(sizeof(kSuffixes) / sizeof(kSuffixes[0]) == 277);

// A weapon family is generated only when the mesh walks with it; the order is
// the order of generation.
struct WeaponProbe {
  // Used both for the weapon part of the names and for the weapon field of the packed id, so one
  // value has to suit GetHumanAIWeaponPart and MakeHumanAIAnimId alike.
  int32_t type;
  // A complete animation name, prefix included, because it is looked up as it stands and does not
  // go through the prefix and suffix composition.
  const char* name;
};
// Each probe decides for its whole family, at the three alarm levels and in each movement mode. A
// mesh that has pistol shots but lacks U_P_W_Forward1 gets no pistol ids from this generator. A
// weapon type without a row here is not generated at all, so a new family needs its probe as well
// as its name part.
constexpr WeaponProbe kWeaponProbes[] = {
    {kHumanAIWeaponNone, "C_N_W_Forward1"},   {kHumanAIWeaponPistol, "U_P_W_Forward1"},
    {kHumanAIWeaponRifle, "U_R_W_Forward1"},  {kHumanAIWeaponTwoPistols, "U_2P_W_Forward1"},
    {kHumanAIWeaponBow, "U_Bow_W_Forward1"},  {kHumanAIWeaponGatling, "U_G_W_Forward1"}};

// Room set aside once, when the name buffer is first used. A full run composes names by the
// thousand, and reusing this storage spares them an allocation each.
constexpr uint32_t kNameBufferChars = 100;

using AnimList = AnimatedMeshProperties::MeshAnimationList;
using AnimIdTable = AnimatedMeshProperties::GeneratedIdTable;

// Every composed name goes through this one buffer.
qrv::string& AnimIdNameBuffer() {
  // Built on the first call and kept for the life of the program. The next composed name
  // overwrites the text, so a caller must finish its lookup before anything else composes a name,
  // and two threads must not generate at the same time. A prefix handed to the functions below
  // must be a string of its own: if it were this buffer, appending a suffix would change the
  // prefix for the rows that follow.
  static qrv::string buffer = [] {
    qrv::string text;
    text.reserve(kNameBufferChars);
    return text;
  }();
  return buffer;
}

// Keeps the first value stored for an id and drops later ones, which is what makes the order of
// the suffix rows and of the loops matter. Entries that the caller's table already holds stay as
// well. Assigning without the test would turn the rule round and let the last row win, so
// Forward1_Smoke could replace forward_aim1.
void AddAnimIdValue(AnimIdTable& table, int32_t id, int32_t value) {
  if (table.find(id) == table.end()) table[id] = value;
}

// Composes prefix plus suffix in the shared buffer and looks the result up in the mesh's list. The
// callers take a negative result as no such animation and store any other as the value of the id.
int32_t FindPrefixedAnimation(const AnimList& list, const qrv::string& prefix, const char* suffix) {
  qrv::string& name = AnimIdNameBuffer();
  // Assigning the prefix first discards the previous name; appending straight away would join the
  // new suffix to the old text.
  name = prefix;
  name.append(suffix);
  return FindMeshAnimation(list, name.c_str());
}

// The result tells whether the mesh has the animation, not whether the table changed. When the id
// is already taken the function still returns true, and the caller then leaves the fallbacks
// alone, as a found name needs none.
bool AddAnimId(const AnimList& list, AnimIdTable& table, const qrv::string& prefix, const char* name, int32_t id) {
  const int32_t value = FindPrefixedAnimation(list, prefix, name);
  // Nothing is stored for a missing animation, so the id stays free for a fallback or for a later
  // row with the same id.
  if (value < 0) return false;
  AddAnimIdValue(table, id, value);
  return true;
}

bool AddAnimIdWithFallback(const AnimList& list, AnimIdTable& table, const qrv::string& prefix, const char* name, int32_t id,
                           const char* fallback) {
  // The fallback is looked up only when the first name is missing, and its animation is stored
  // under the same id. The value in the table therefore does not show which of the two names
  // supplied it. The fallback must not be null, which the caller checks.
  return AddAnimId(list, table, prefix, name, id) || AddAnimId(list, table, prefix, fallback, id);
}

// Tries each suffix row under one prefix and stores what it finds under the id packed from the
// same alarm, variant, movement and weapon values. The prefix must have been composed from those
// very values, or names and ids would no longer match. For a mesh that has only forward1 under the
// prefix, the forward_aim2 row looks for forward_aim2, then forward_aim1, then forward1, and the
// id of A_FORWARD_AIM2 ends up with the value of forward1.
void AddHumanAISuffixes(const AnimList& list, AnimIdTable& table, const qrv::string& prefix, int32_t alarm, bool t, bool b,
                 int32_t movement, int32_t weapon) {
  for (const SuffixEntry& entry : kSuffixes) {
    int32_t id = MakeHumanAIAnimId(entry.animation, alarm, t, b, movement, weapon);
    // Fire and FirePump share A_WEAPON_FIRE, so without this bit their ids would be equal. On a
    // mesh with both animations, Fire comes first in the table and the pump variant would then be
    // dropped.
    if (entry.pump) id |= kHumanAIPumpBit;
    // The null test has to come before the fallback call, which appends the fallback name without
    // looking at it. The second fallback is reached only when both earlier names have failed.
    if (!entry.fallback1) {
      AddAnimId(list, table, prefix, entry.suffix, id);
    } else if (!AddAnimIdWithFallback(list, table, prefix, entry.suffix, id, entry.fallback1) && entry.fallback2) {
      // The result is not needed: this is the last name to try, and if it is missing too the id
      // simply gets no entry from this row.
      AddAnimId(list, table, prefix, entry.fallback2, id);
    }
  }
}

// Generates one weapon family at one alarm level and for one pair of variant flags, going through
// the movement modes. The caller offers each combination, and the ones that do not exist are
// turned away here. For a mesh with all six families that is 72 calls, of which 39 go on: 36 with
// b false, and 3 for the unarmed family with b true and t false, one for each alarm level.
void AddHumanAIWeaponFamily(const AnimList& list, AnimIdTable& table, int32_t alarm, bool t, bool b, int32_t weapon) {
  // The B variant exists only unarmed and without the T variant.
  if (b && (weapon != kHumanAIWeaponNone || t)) return;
  // The alarm and weapon parts do not depend on the movement, so they are composed once for the
  // loop. Their order is fixed by the naming: alarm, then weapon, then movement, then suffix.
  qrv::string head = GetHumanAIAlarmPrefix(alarm);
  head.append(GetHumanAIWeaponPart(weapon, t, b));
  for (int32_t movement = 0; movement < kHumanAIMovementModes; ++movement) {
    // A fresh copy for each mode. Appending to the head itself would pile up the movement parts,
    // and from the second mode on no name would be the intended one.
    qrv::string prefix = head;
    prefix.append(GetHumanAIMovementPrefix(movement));
    AddHumanAISuffixes(list, table, prefix, alarm, t, b, movement, weapon);
  }
}

}  // namespace

// Fills the table with the human AI's ids in two stages: first it finds out which weapon families
// the mesh has, then it runs the suffix table over the combinations of variant, alarm and movement
// for those families. The table is added to and not cleared, and an empty list leaves it
// untouched. Ids for which the mesh has neither the name nor a fallback are left out, so whoever
// reads the table must be ready for a missing id.
void AnimatedMeshProperties::GenerateAnimationsAI(const MeshAnimationList& list, GeneratedIdTable& table) {
  if (list.empty()) return;
  // One flag for each probe row, at the same index. The size is taken from the table, so a new
  // probe needs no change here, and the empty braces start the flags at false.
  bool present[sizeof(kWeaponProbes) / sizeof(kWeaponProbes[0])] = {};
  for (size_t i = 0; i < sizeof(kWeaponProbes) / sizeof(kWeaponProbes[0]); ++i) {
    // Done ahead of the nested loops so that each probe name is searched for once, not again for
    // each of the twelve combinations of variant and alarm.
    present[i] = FindMeshAnimation(list, kWeaponProbes[i].name) >= 0;
  }
  // The plain variants come first, as false precedes true in both flag loops. With the first value
  // for an id staying, this order would also settle any case where two combinations packed to the
  // same id.
  for (bool t : {false, true}) {
    for (bool b : {false, true}) {
      // The alarm levels are 0, 1 and 2. The level goes into both the name prefix and the id, so a
      // further level would need a prefix of its own as well as a higher bound here.
      for (int32_t alarm = 0; alarm < 3; ++alarm) {
        for (size_t i = 0; i < sizeof(kWeaponProbes) / sizeof(kWeaponProbes[0]); ++i) {
          // Leaving out an absent family saves 277 rows of lookups, plus their fallbacks, for each
          // movement mode of each accepted combination.
          if (present[i]) AddHumanAIWeaponFamily(list, table, alarm, t, b, kWeaponProbes[i].type);
        }
      }
    }
  }
}

namespace {

// Tells whether the mesh has anything to offer for a prefix and weapon, before the much larger
// search over actions and moves. It looks for the basic action 1 with move 0, in each hand and
// mode, and stops at the first hit. One hit in a single hand and mode is enough to open the pair
// for the other hands and modes too. A pair whose only animations are other actions or other moves
// has no witness and gets no ids.
bool HasBeingWitness(const AnimList& list, const GameBeingAnimations& beings, int32_t prefix, int32_t weapon) {
  qrv::string& name = AnimIdNameBuffer();
  for (int32_t hand : beings.GetHands()) {
    for (int32_t mode : beings.GetModes()) {
      // The arguments run prefix, mode, move, weapon, hand, action, so the literals are move 0 and
      // action 1. They are plain integers and the compiler would not notice two of them swapped.
      beings.ComposeName(name, prefix, mode, 0, weapon, hand, 1);
      // An empty name is treated as a combination to skip. Testing for it first keeps an empty
      // string out of the lookup.
      if (!name.empty() && FindMeshAnimation(list, name.c_str()) >= 0) return true;
    }
  }
  return false;
}

// Adds the ids of one prefix, weapon, hand and mode. The name and the id are composed from the
// same six values, which is what ties an animation to the id under which it is later asked for.
// There are no fallbacks as there are for the human AI: a missing animation just leaves its id
// out.
void AddBeingActions(const AnimList& list, AnimIdTable& table, const GameBeingAnimations& beings, int32_t prefix,
                     int32_t weapon, int32_t hand, int32_t mode) {
  qrv::string& name = AnimIdNameBuffer();
  for (int32_t action : beings.GetActions()) {
    // The alternate bit is removed only to decide how the action is treated. Action 1 with the bit
    // set still gives plain 1 and so runs through the moves, while the full action, bit included,
    // goes into the name and the id and keeps the two variants apart.
    const int32_t plain = action & ~GameBeingAnimations::kAlternateBit;
    // Actions 0 and 2 get no ids here, with or without the alternate bit.
    if (plain == 0 || plain == 2) continue;
    // For plain action 1 each move is tried. For the others the loop ends after its first pass, so
    // with plain action 3 both the name and the id carry the first move of GetMoves. The loop ends
    // there even when that name was empty or not found; no second move is tried in its place.
    for (int32_t move : beings.GetMoves()) {
      beings.ComposeName(name, prefix, mode, move, weapon, hand, action);
      if (!name.empty()) {
        const int32_t value = FindMeshAnimation(list, name.c_str());
        // Zero is a valid value, so the test is against negative numbers only. The id is composed
        // only after a find, as most of the work here may be lookups that fail.
        if (value >= 0) AddAnimIdValue(table, beings.ComposeId(prefix, mode, move, weapon, hand, action), value);
      }
      // Only the basic action moves; any other is one animation whatever the move.
      if (plain != 1) break;
    }
  }
}

}  // namespace

// Fills the table with the being ids by walking the prefixes, weapons, hands and modes that the
// naming scheme lists. Like the AI generator it adds to the table without clearing it and keeps
// the first value of an id.
void AnimatedMeshProperties::GenerateAnimations(const MeshAnimationList& list, GeneratedIdTable& table) {
  if (list.empty()) return;
  // The lists and the naming both come from this shared instance. Without it no name can be
  // composed, so the function returns with the table as it was.
  const GameBeingAnimations* beings = GameBeingAnimations::GetInstance();
  if (!beings) return;
  for (int32_t prefix : beings->GetPrefixes()) {
    for (int32_t weapon : beings->GetWeapons()) {
      // Checked once for each prefix and weapon, before the hand and mode loops. A weapon that the
      // mesh does not carry then costs at most one lookup for each hand and mode, not one for each
      // action and move as well.
      if (!HasBeingWitness(list, *beings, prefix, weapon)) continue;
      for (int32_t hand : beings->GetHands()) {
        for (int32_t mode : beings->GetModes()) AddBeingActions(list, table, *beings, prefix, weapon, hand, mode);
      }
    }
  }
}
