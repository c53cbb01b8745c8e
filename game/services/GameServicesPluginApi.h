#pragma once
/*
 * The C interface of a game-services plugin: the shared library through which
 * Quillsong reaches a platform's sign-in, leaderboards and achievements. The
 * game loads it at run time and looks every function up by name; nothing here
 * is linked at build time. docs/game-services.md explains the whole contract
 * and tools/game_services_plugin/ holds a plugin to start a bridge from.
 *
 * Version. qs_game_services_api_version is the one function a plugin must
 * export. It returns the QS_GAME_SERVICES_API_VERSION the plugin was built
 * against; the game refuses a library that answers anything else (or exports
 * no version), so a bridge can't be loaded against an interface it does not
 * speak. Every other function is optional: the game uses what it finds.
 *
 * Results. Every operation but the instance accessor returns an error text:
 * NULL means the call was accepted; anything else means it was refused, and
 * its callback will never be called. The text must stay readable until the
 * plugin's next call on the same thread (a string literal is simplest).
 * Functions must not let C++ exceptions escape.
 *
 * Callbacks. A plugin calls the callback of an accepted operation exactly
 * once, with the context it was given, from any thread, and possibly before
 * the operation returns. The game copies what it needs (status texts) before
 * the callback returns and hands the answer to its main thread itself. Texts
 * passed into the plugin (ids) are only valid during the call: copy them.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QS_GAME_SERVICES_API_VERSION 1

/* The platform's own object behind sign-in, leaderboards and reports. Opaque
 * to the game; activating twice must give the same instance. */
typedef struct QsGameServicesPlatform QsGameServicesPlatform;

/* status: the name of a status value ("Success", "Canceled", "InternalError",
 * ...; the game compares with "Success" ignoring letter case), or NULL for none. */
typedef void (*QsGameServicesStatusCallback)(void* context, const char* status);
/* success: non-zero when the platform confirmed. */
typedef void (*QsGameServicesBoolCallback)(void* context, int success);

/* Required. */
typedef int (*QsGameServicesApiVersionFn)(void);

/* Activates the platform (it also becomes the provider behind the social
 * interface that achievements use) and stores its instance in *instance. */
typedef const char* (*QsGameServicesActivateFn)(QsGameServicesPlatform** instance);
/* The activated instance, or NULL before activation. */
typedef QsGameServicesPlatform* (*QsGameServicesInstanceFn)(void);
/* Silent sign-in, answered with a status. */
typedef const char* (*QsGameServicesSignInWithStatusFn)(QsGameServicesPlatform* platform,
                                                        QsGameServicesStatusCallback callback, void* context);
/* Sign-in started by a player action (may show the platform's dialog). */
typedef const char* (*QsGameServicesManualSignInWithStatusFn)(QsGameServicesPlatform* platform,
                                                              QsGameServicesStatusCallback callback,
                                                              void* context);
/* The older form: sign in the platform's local user, answered with a flag. */
typedef const char* (*QsGameServicesSignInCompatFn)(QsGameServicesPlatform* platform,
                                                    QsGameServicesBoolCallback callback, void* context);
/* Opens the platform's screen of one leaderboard. */
typedef const char* (*QsGameServicesShowLeaderboardFn)(QsGameServicesPlatform* platform,
                                                       const char* leaderboard_id);
/* The same, answered with the screen's status when it closes. */
typedef const char* (*QsGameServicesShowLeaderboardWithStatusFn)(QsGameServicesPlatform* platform,
                                                                 const char* leaderboard_id,
                                                                 QsGameServicesStatusCallback callback,
                                                                 void* context);
/* Reports a score (never negative) to a leaderboard. */
typedef const char* (*QsGameServicesReportScoreFn)(QsGameServicesPlatform* platform,
                                                   const char* leaderboard_id, int64_t score,
                                                   QsGameServicesBoolCallback callback, void* context);
/* Reports achievement progress in percent; 100 unlocks it. */
typedef const char* (*QsGameServicesReportAchievementProgressFn)(QsGameServicesPlatform* platform,
                                                                 const char* achievement_id, double progress,
                                                                 QsGameServicesBoolCallback callback,
                                                                 void* context);

/* The exported names, one per function type above. */
#define QS_GAME_SERVICES_API_VERSION_SYMBOL "qs_game_services_api_version"
#define QS_GAME_SERVICES_ACTIVATE_SYMBOL "qs_game_services_activate"
#define QS_GAME_SERVICES_INSTANCE_SYMBOL "qs_game_services_instance"
#define QS_GAME_SERVICES_SIGN_IN_WITH_STATUS_SYMBOL "qs_game_services_sign_in_with_status"
#define QS_GAME_SERVICES_MANUAL_SIGN_IN_WITH_STATUS_SYMBOL "qs_game_services_manual_sign_in_with_status"
#define QS_GAME_SERVICES_SIGN_IN_COMPAT_SYMBOL "qs_game_services_sign_in_compat"
#define QS_GAME_SERVICES_SHOW_LEADERBOARD_SYMBOL "qs_game_services_show_leaderboard"
#define QS_GAME_SERVICES_SHOW_LEADERBOARD_WITH_STATUS_SYMBOL "qs_game_services_show_leaderboard_with_status"
#define QS_GAME_SERVICES_REPORT_SCORE_SYMBOL "qs_game_services_report_score"
#define QS_GAME_SERVICES_REPORT_ACHIEVEMENT_PROGRESS_SYMBOL "qs_game_services_report_achievement_progress"

#ifdef __cplusplus
}
#endif
