#pragma once
// The names the 500px client shares with its callers: stored keys, URL formats, error domains and
// notification names. Each value is the system's own text.
#include <QString>

extern const QString kRVRequestOAuthOk;            // "oauth_ok", a user default
extern const QString kRVRequestOAuthToken;         // "oauth_token", secret store
extern const QString kRVRequestOAuthTokenSecter;   // "oauth_token_secret", secret store
extern const QString kRVRequestEmail;              // "email", secret store

extern const QString RVAPIHelperRequestToken;      // "%@/oauth/request_token"
extern const QString RVAPIHelperAccessToken;       // "%@/oauth/access_token"
extern const QString RVRequestMethodPOST;

extern const QString RVRequestErrorConnectionDomain;
extern const QString RVRequestErrorRequestDomain;
extern const QString RVRequestAPIDomain;

extern const QString RVAuthenticationChangedNotification;
extern const QString RVAuthenticationFailedNotification;
extern const QString RVRequestToUploadPhotoCompleted;
extern const QString RVRequestToUploadPhotoFailed;
