/*
 * Defines the static record behind each ipar_ interface of the header, built from the interface's
 * name. Parameter classes pass these records when they register target fields, which types a
 * reference by what an object can do instead of by its class. A new interface needs its definition
 * here as well as its declaration, or uses of its record will not link.
 */
#include "scripting/LevelScript/Params/ParamFaces.h"

#include "games/GameEngine/ClassRegistration.h"

// The header only forward-declares CRTTIInterface, so the full type has to come from
// ClassRegistration.h. IChaseDistanceTarget and its like have no record: they are found by class
// name and dynamic_cast.
CRTTIInterface ipar_FollowPlayer::s_RTTI("ipar_FollowPlayer");
CRTTIInterface ipar_FollowOffset::s_RTTI("ipar_FollowOffset");
CRTTIInterface ipar_Forced_MoveSpeed::s_RTTI("ipar_Forced_MoveSpeed");
CRTTIInterface ipar_MotionSpeed::s_RTTI("ipar_MotionSpeed");
CRTTIInterface ipar_CoopMoveAnim::s_RTTI("ipar_CoopMoveAnim");
CRTTIInterface ipar_CanAvoidObstacles::s_RTTI("ipar_CanAvoidObstacles");
CRTTIInterface ipar_CanAvoidBigObstacles::s_RTTI("ipar_CanAvoidBigObstacles");
CRTTIInterface ipar_CanStopAndWait::s_RTTI("ipar_CanStopAndWait");
CRTTIInterface ipar_DisableTeleport::s_RTTI("ipar_DisableTeleport");
CRTTIInterface ipar_BehaviorPreset::s_RTTI("ipar_BehaviorPreset");
CRTTIInterface ipar_CanEngageFight::s_RTTI("ipar_CanEngageFight");
CRTTIInterface ipar_MaxDistToEnemyToAttack::s_RTTI("ipar_MaxDistToEnemyToAttack");
CRTTIInterface ipar_ShotDeviation::s_RTTI("ipar_ShotDeviation");
CRTTIInterface ipar_HitReaction::s_RTTI("ipar_HitReaction");
CRTTIInterface ipar_ExtinguishFire::s_RTTI("ipar_ExtinguishFire");
CRTTIInterface ipar_SightRange::s_RTTI("ipar_SightRange");
CRTTIInterface ipar_HearingRange::s_RTTI("ipar_HearingRange");
CRTTIInterface ipar_CanThrowLamp::s_RTTI("ipar_CanThrowLamp");
CRTTIInterface ipar_ForcedStationaryCannonTarget::s_RTTI("ipar_ForcedStationaryCannonTarget");
CRTTIInterface ipar_VisibilityFactor::s_RTTI("ipar_VisibilityFactor");
CRTTIInterface ipar_FallDamage::s_RTTI("ipar_FallDamage");
CRTTIInterface ipar_MovieVehicle::s_RTTI("ipar_MovieVehicle");
CRTTIInterface ipar_Camouflage::s_RTTI("ipar_Camouflage");
CRTTIInterface ipar_Gravity::s_RTTI("ipar_Gravity");
