// The game library's translation units are gathered from the object libraries
// of each game folder; the script-manager entry points are added with the
// class registration.
