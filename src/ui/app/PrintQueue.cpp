/*
 * Asks CUPS for a print queue's default resolution. The queue is looked up by name and its
 * destination info is copied. The default "printer-resolution" attribute is then read, and
 * per-centimetre values are turned into dots per inch. Each CUPS object is held in a unique_ptr
 * with its own free call, so every early return of 0 releases what was got so far.
 */
#include "app/PrintQueue.h"

#include <cups/cups.h>

#include <memory>

namespace dotsmith::ui {

namespace {

struct DestFree {
    // cupsGetNamedDest returns one destination, hence a count of 1.
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

int DotsPerInch(int resolution, ipp_res_t units) {
    // Per-centimetre values are scaled by 2.54 and rounded to the nearest integer, for example 118
    // × 2.54 + 0.5 = 300.22, which truncates to 300.
    return units == IPP_RES_PER_CM ? int(resolution * 2.54 + 0.5) : resolution;
}

}  // namespace

int QueueResolution(const QString& printerName) {
    const QByteArray name = printerName.toUtf8();
    const std::unique_ptr<cups_dest_t, DestFree> dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr));
    if (!dest) return 0;
    const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info) return 0;
    // Only the first value's cross-feed (horizontal) resolution is used; the feed value in height
    // is discarded.
    ipp_attribute_t* found = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
    if (!found || ippGetCount(found) < 1) return 0;
    int height = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    return DotsPerInch(ippGetResolution(found, 0, &height, &units), units);
}

}  // namespace dotsmith::ui
