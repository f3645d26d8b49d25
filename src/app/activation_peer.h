#pragma once
// What the activation channel leaves to the platform: who may be at the
// other end of a connection. The name of the channel
// (activation_channel_name) is the platform's too.

#include <QString>
#include <QtGlobal>

namespace plandesk::activation {

// The program's end: the client behind `descriptor` runs as this user.
bool client_is_this_user(qintptr descriptor);

// The asking end: the listener it reached on `name` through `descriptor`
// is this user's.
bool server_is_this_user(const QString& name, qintptr descriptor);

}  // namespace plandesk::activation
