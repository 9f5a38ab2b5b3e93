// The protocol layer in one include: header, field codec, framer, dispatcher, message sink and the
// proxy exchange. Standard C++ only, so everything here is tested without a widget or a socket.
#pragma once

#include "dispatch.h"
#include "field_codec.h"
#include "framer.h"
#include "message_sink.h"
#include "message_ids.h"
#include "packet_header.h"
#include "proxy_logon.h"
