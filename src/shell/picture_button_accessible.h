#pragma once
// What screen readers see of a PictureButton: a button, or, when it is
// checkable, the page tab it selects, named by its accessible name (its
// caption is in the picture).

namespace plandesk {

// Lets Qt build the picture buttons' accessible interfaces; installing again
// does nothing.
void install_picture_button_accessibility();

}  // namespace plandesk
