package com.tarnwick.wbem.ppa.cmpi;

import java.time.Duration;
import java.time.LocalDateTime;
import java.time.OffsetDateTime;
import java.time.ZoneOffset;
import java.time.format.DateTimeFormatter;
import java.time.format.ResolverStyle;
import java.util.Locale;
import java.util.regex.Pattern;

/**
 * A timestamp, yyyymmddhhmmss.mmmmmmsutc, or an interval, ddddddddhhmmss.mmmmmm:000. It never changes. A
 * text may have asterisks for digits that are not known; it then has no binary form.
 */
public final class CMPIDateTime {
    private static final Pattern SHAPE = Pattern.compile("[0-9*]{14}\\.[0-9*]{6}([+-][0-9]{3}|:000)");
    private static final DateTimeFormatter CLOCK =
        DateTimeFormatter.ofPattern("uuuuMMddHHmmss.SSSSSS", Locale.ROOT)
            .withResolverStyle(ResolverStyle.STRICT);
    private static final int SIGN_AT = 21;

    private final String text;

    /** The present. */
    public CMPIDateTime() {
        this(timestampText(OffsetDateTime.now()));
    }

    /** An interval. */
    public CMPIDateTime(long milliseconds) {
        this(intervalText(Duration.ofMillis(milliseconds)));
    }

    public CMPIDateTime(String text) {
        if (text == null || !SHAPE.matcher(text).matches())
            throw new IllegalArgumentException("Not a CIM date-time: " + text);
        this.text = text;
        if (!text.contains("*"))
            getBinaryFormat(); // Refuses a day that does not exist.
    }

    private static String timestampText(OffsetDateTime time) {
        return CLOCK.format(time)
            + String.format(Locale.ROOT, "%+04d", time.getOffset().getTotalSeconds() / 60);
    }

    private static String intervalText(Duration length) {
        return String.format(Locale.ROOT, "%08d%02d%02d%02d.%03d000:000", length.toDays(),
            length.toHoursPart(), length.toMinutesPart(), length.toSecondsPart(), length.toMillisPart());
    }

    public boolean isInterval() {
        return text.charAt(SIGN_AT) == ':';
    }

    public String getStringFormat() {
        return text;
    }

    /** Microseconds: an interval's length, or the time since 1970-01-01 00:00 UTC. */
    public long getBinaryFormat() {
        return (isInterval() ? intervalSeconds() : epochSeconds()) * 1_000_000 + field(15, SIGN_AT);
    }

    private long intervalSeconds() {
        return ((field(0, 8) * 24 + field(8, 10)) * 60 + field(10, 12)) * 60 + field(12, 14);
    }

    private long epochSeconds() {
        LocalDateTime clock = LocalDateTime.parse(text.substring(0, SIGN_AT), CLOCK);
        return clock.toEpochSecond(ZoneOffset.UTC) - field(SIGN_AT, text.length()) * 60;
    }

    private long field(int begin, int end) {
        return Long.parseLong(text, begin, end, 10);
    }

    @Override
    public String toString() {
        return text;
    }
}
