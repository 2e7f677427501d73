/*
 * Names the platforms and groups Android and iOS as mobile.
 */
#pragma once

namespace fw {

enum class ApplicationType { Android, iOS, Desktop, Headless };

inline bool isMobile(ApplicationType type) { return type == ApplicationType::Android || type == ApplicationType::iOS; }

}  // namespace fw
