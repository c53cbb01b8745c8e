/*
 * A minimal game-services plugin: every operation of the interface, answered
 * on the spot by a pretend platform that signs everyone in and accepts every
 * report. A platform bridge copies this file and replaces the bodies marked
 * BRIDGE with calls into its platform; the C interface is in
 * game/services/GameServicesPluginApi.h and docs/game-services.md.
 *
 * Install: copy the built libquillsong_example_game_services.so to the
 * game's plugins folder (beside the executable) as
 * libquillsong_game_services.so, or store its file name under the settings
 * key "GameServices_Plugin".
 */
#include <stdio.h>

#include "game/services/GameServicesPluginApi.h"

#define EXPORT __attribute__((visibility("default")))

/* BRIDGE: whatever the platform needs to remember (its client, the signed-in player). */
struct QsGameServicesPlatform {
  int signed_in;
};

static struct QsGameServicesPlatform the_platform;
static int activated;

EXPORT int qs_game_services_api_version(void) { return QS_GAME_SERVICES_API_VERSION; }

EXPORT const char* qs_game_services_activate(QsGameServicesPlatform** instance) {
  /* BRIDGE: start the platform's client once; later calls return the same instance. */
  activated = 1;
  *instance = &the_platform;
  return NULL;
}

EXPORT QsGameServicesPlatform* qs_game_services_instance(void) { return activated ? &the_platform : NULL; }

/* BRIDGE: a real platform answers later, often from its own thread; the game copes with both. */
EXPORT const char* qs_game_services_sign_in_with_status(QsGameServicesPlatform* platform,
                                                        QsGameServicesStatusCallback callback,
                                                        void* context) {
  if (platform == NULL) return "not activated";
  platform->signed_in = 1;
  callback(context, "Success");
  return NULL;
}

EXPORT const char* qs_game_services_manual_sign_in_with_status(QsGameServicesPlatform* platform,
                                                               QsGameServicesStatusCallback callback,
                                                               void* context) {
  /* BRIDGE: this is the one that may show the platform's sign-in dialog. */
  return qs_game_services_sign_in_with_status(platform, callback, context);
}

EXPORT const char* qs_game_services_sign_in_compat(QsGameServicesPlatform* platform,
                                                   QsGameServicesBoolCallback callback, void* context) {
  if (platform == NULL) return "not activated";
  platform->signed_in = 1;
  callback(context, 1);
  return NULL;
}

EXPORT const char* qs_game_services_show_leaderboard(QsGameServicesPlatform* platform,
                                                     const char* leaderboard_id) {
  if (platform == NULL) return "not activated";
  fprintf(stderr, "example game services: leaderboard %s\n", leaderboard_id);
  return NULL;
}

EXPORT const char* qs_game_services_show_leaderboard_with_status(QsGameServicesPlatform* platform,
                                                                 const char* leaderboard_id,
                                                                 QsGameServicesStatusCallback callback,
                                                                 void* context) {
  const char* error = qs_game_services_show_leaderboard(platform, leaderboard_id);
  if (error != NULL) return error;
  callback(context, "Success");
  return NULL;
}

EXPORT const char* qs_game_services_report_score(QsGameServicesPlatform* platform, const char* leaderboard_id,
                                                 int64_t score, QsGameServicesBoolCallback callback,
                                                 void* context) {
  if (platform == NULL) return "not activated";
  fprintf(stderr, "example game services: score %lld to %s\n", (long long)score, leaderboard_id);
  callback(context, platform->signed_in);
  return NULL;
}

EXPORT const char* qs_game_services_report_achievement_progress(QsGameServicesPlatform* platform,
                                                                const char* achievement_id, double progress,
                                                                QsGameServicesBoolCallback callback,
                                                                void* context) {
  if (platform == NULL) return "not activated";
  fprintf(stderr, "example game services: achievement %s at %.0f%%\n", achievement_id, progress);
  callback(context, platform->signed_in);
  return NULL;
}
