/*
 * Defines once the strings by which the client and its callers store values, build addresses, tell
 * errors apart and post notifications. RVAPIHelper puts the host in place of "%@".
 */
#include "RV500px/API/RV500pxConstants.h"

const QString kRVRequestOAuthOk = QStringLiteral("oauth_ok");
// This name and the next serve twice: as keys in the secret store and as the fields looked up in
// the service's sign-in answers.
const QString kRVRequestOAuthToken = QStringLiteral("oauth_token");
const QString kRVRequestOAuthTokenSecter = QStringLiteral("oauth_token_secret");
const QString kRVRequestEmail = QStringLiteral("email");

const QString RVAPIHelperRequestToken = QStringLiteral("%@/oauth/request_token");
const QString RVAPIHelperAccessToken = QStringLiteral("%@/oauth/access_token");
const QString RVRequestMethodPOST = QStringLiteral("POST");

// In this domain a positive code is an HTTP status and a negative one a Qt network error.
const QString RVRequestErrorConnectionDomain = QStringLiteral("connection error");
const QString RVRequestErrorRequestDomain = QStringLiteral("request cancelled");
const QString RVRequestAPIDomain = QStringLiteral("api error");

const QString RVAuthenticationChangedNotification = QStringLiteral("500px authentication changed");
const QString RVAuthenticationFailedNotification = QStringLiteral("500px authentication failed");
const QString RVRequestToUploadPhotoCompleted = QStringLiteral("request to upload photo completed");
const QString RVRequestToUploadPhotoFailed = QStringLiteral("request to upload photo failed");
