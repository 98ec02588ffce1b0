#pragma once

// Handler types of the stored item. A handler is set when it holds a callable.

#include <functional>

class QIODevice;
class TDaneItem;

// Sender: the item.
using TNotifyEvent = std::function<void(TDaneItem *Sender)>;
// Sender: the item; Stream: the stream being read from or written to.
using TDaneEvent = std::function<void(TDaneItem *Sender, QIODevice *Stream)>;
