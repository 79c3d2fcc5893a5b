# The 500px client's reading of the service's answers: the sign-in's tokens and the upload's JSON.
SOURCES="RV500px/API/RVApiRequest.cpp RV500px/API/RVOAuth1Signer.cpp RV500px/API/RVAPIHelper.cpp"
PROJECT_LIBS="rv500px_fake_server rv_test_support RV500px RVServices RVClasses RVFoundation"
PKGS="Qt6Network Qt6NetworkAuth Qt6Gui Qt6Core libplist-2.0 libsecret-1"
FLAGS="-I$repo -I$repo/tests/RV500px/support -I$repo/Platform"
SEEDS="fuzz/500px/seeds/*"
MAX_LEN=8192
