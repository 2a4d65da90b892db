// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/idlex11.h"

#include <QByteArrayView>
#include <QSocketNotifier>

#include <cstdlib>
#include <cstring>

namespace sys {

namespace {

xcb_sync_int64_t syncValue(qint64 value)
{
    return {static_cast<int32_t>(value >> 32), static_cast<uint32_t>(value & 0xffffffff)};
}

qint64 plainValue(xcb_sync_int64_t value)
{
    return (static_cast<qint64>(value.hi) << 32) | value.lo;
}

// The server's IDLETIME counter; XCB_NONE where it keeps none. The entries
// are walked by hand: libxcb's iterator pads them wrongly and reads the names
// askew after the first.
xcb_sync_counter_t idleTimeCounter(xcb_connection_t *connection)
{
    xcb_sync_list_system_counters_reply_t *reply =
        xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr);
    if (!reply)
        return XCB_NONE;
    const char *entry = reinterpret_cast<const char *>(reply + 1);
    const char *end = reinterpret_cast<const char *>(reply + 1) + reply->length * 4;
    constexpr size_t Fixed = 14;  // counter, resolution, name length
    xcb_sync_counter_t found = XCB_NONE;
    for (uint32_t i = 0; i < reply->counters_len && entry + Fixed <= end; ++i) {
        xcb_sync_counter_t counter = XCB_NONE;
        uint16_t nameLength = 0;
        std::memcpy(&counter, entry, sizeof counter);
        std::memcpy(&nameLength, entry + 12, sizeof nameLength);
        if (entry + Fixed + nameLength > end)
            break;
        if (QByteArrayView(entry + Fixed, nameLength) == "IDLETIME")
            found = counter;
        entry += (Fixed + nameLength + 3) & ~size_t(3);
    }
    std::free(reply);
    return found;
}

} // namespace

std::unique_ptr<X11IdleSource> X11IdleSource::open(std::chrono::milliseconds timeout)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return {};
    }
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_sync_id);
    xcb_sync_initialize_reply_t *version =
        extension && extension->present ? xcb_sync_initialize_reply(connection, xcb_sync_initialize(connection, 3, 1), nullptr)
                                        : nullptr;
    const xcb_sync_counter_t counter = version ? idleTimeCounter(connection) : XCB_NONE;
    std::free(version);
    if (counter == XCB_NONE) {
        xcb_disconnect(connection);
        return {};
    }
    std::unique_ptr<X11IdleSource> source(new X11IdleSource(connection, counter, timeout));
    source->alarmNotify_ = extension->first_event + XCB_SYNC_ALARM_NOTIFY;
    source->armFor(true);
    return source;
}

X11IdleSource::X11IdleSource(xcb_connection_t *connection, xcb_sync_counter_t counter,
                             std::chrono::milliseconds timeout)
    : connection_(connection), counter_(counter), timeoutMs_(timeout.count())
{
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11IdleSource::readEvents);
}

X11IdleSource::~X11IdleSource()
{
    xcb_disconnect(connection_);
}

QString X11IdleSource::name() const
{
    return QStringLiteral("XSync IDLETIME (X11)");
}

void X11IdleSource::armFor(bool away)
{
    away_ = !away;
    // A comparison, not a transition: an alarm set when the counter already
    // stands past its value fires at once. With no delta it fires once.
    xcb_sync_change_alarm_value_list_t values{};
    values.counter = counter_;
    values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
    values.value = syncValue(away ? timeoutMs_ : timeoutMs_ - 1);
    values.testType = away ? XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON : XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON;
    values.delta = syncValue(0);
    values.events = 1;
    const uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE | XCB_SYNC_CA_TEST_TYPE |
                          XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    if (alarm_ == XCB_NONE) {
        alarm_ = xcb_generate_id(connection_);
        xcb_sync_create_alarm(connection_, alarm_, 0, nullptr);
    }
    xcb_sync_change_alarm_aux(connection_, alarm_, mask, &values);
    xcb_flush(connection_);
}

void X11IdleSource::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection_)) {
        const auto *notify = reinterpret_cast<const xcb_sync_alarm_notify_event_t *>(event);
        // The alarm's own value says which wait it ended, so a notice that
        // crossed a change of the alarm is not taken for the other one.
        const bool ours = (event->response_type & 0x7f) == alarmNotify_ && notify->alarm == alarm_ &&
                          notify->state != XCB_SYNC_ALARMSTATE_DESTROYED;
        const bool cameAway = ours && plainValue(notify->alarm_value) == timeoutMs_;
        std::free(event);
        if (ours && cameAway != away_) {
            armFor(!cameAway);
            emit cameAway ? idle() : resumed();
        }
    }
    if (xcb_connection_has_error(connection_)) {
        notifier_->setEnabled(false);
        emit lost();
    }
}

} // namespace sys
