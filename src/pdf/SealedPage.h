#pragma once
// The page the PDF's browser is given sees nothing but itself: field text may hold any
// markup, and in a batch it is text that others wrote.

#include <string>
#include <string_view>

// What the page may load: nothing from anywhere, no script, no frame, object or form;
// only its own style sheet and style attributes, and the system's fonts.
inline constexpr std::string_view kPagePolicy =
    "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src 'none'; "
    "font-src 'none'; connect-src 'none'; media-src 'none'; object-src 'none'; "
    "frame-src 'none'; child-src 'none'; worker-src 'none'; base-uri 'none'; "
    "form-action 'none'";

// A copy of the document with the policy as the first element of its head (at the very
// start when it has no head), and every http-equiv other than Content-Type renamed so
// that the browser ignores it: a meta refresh would navigate away, which no policy
// forbids. The Content-Type one stays, as it names the document's encoding; the rename
// is of the same length, so the text of the page is unchanged.
std::string Sealed(std::string_view document);
