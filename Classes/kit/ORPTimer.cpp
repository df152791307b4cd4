/*
 * Passes scheduling requests that need no callback type on to the node itself, and quietly does
 * nothing for a null target.
 */
#include "kit/ORPTimer.h"

void ORPTimer::ORPUnscheduleAllSelectors(engine::Node* target) {
    if (target) target->unscheduleAllSelectors();
}

void ORPTimer::ORPPauseSchedulerAndActions(engine::Node* target) {
    if (target) target->pauseSchedulerAndActions();
}

void ORPTimer::ORPResumeSchedulerAndActions(engine::Node* target) {
    if (target) target->resumeSchedulerAndActions();
}

void ORPTimer::ORPScheduleUpdate(engine::Node* target) {
    if (target) target->scheduleUpdate();
}

void ORPTimer::ORPUnscheduleUpdate(engine::Node* target) {
    if (target) target->unscheduleUpdate();
}

// Calls update directly, bypassing the scheduler, so it neither needs nor changes a scheduled
// update.
void ORPTimer::ORPUpdate(engine::Node* target, float dt) {
    if (target) target->update(dt);
}
