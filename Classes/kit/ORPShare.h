#pragma once
// The sharing family: one class per way a picture could leave the game (social networks,
// mail, the photo album, the camera). None of them does anything and the game never calls
// them; they keep the design's names in place for a host that one day offers sharing.

class ORPFacebook {};
class ORPTwitter {};
class ORPInstagram {};
class ORPEmail {};
class ORPSaveImageInAlbum {};
class ORPTakePhoto {};
class ORPShareKitDelegate {};
class ORPLogout {};
