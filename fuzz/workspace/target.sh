# A workspace file read into the workspace menu and applied to a photo's active layer.
. "$here/support/core.sh"
SOURCES="$CORE_SOURCES Platform/RVCore/RVWorkspaceService.cpp"
SEEDS="Resources/Workspaces/*.plist"
