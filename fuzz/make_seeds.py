#!/usr/bin/env python3
"""Writes the binary seed files: pictures, sounds, fonts, command lines and Java strings, each
small and made here from nothing, so the fuzzers start from valid structure to mutate. They go
to OUT/<target>/ (the fuzz scripts give a folder in the build); the text seeds (scripts,
settings, manifests, ...) and the regression seeds campaigns found live in fuzz/seeds/.
Usage: make_seeds.py OUT"""

import importlib.util
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SEEDS = None  # the output folder, from the command line
IMAGE_FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "images", "make_images.py")


def write(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- PNG: the test fixtures (one per colour type and depth) and a few broken ones.

def load_image_fixtures():
    spec = importlib.util.spec_from_file_location("make_images", IMAGE_FIXTURES)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def pngs():
    images = load_image_fixtures()
    out = dict(images.IMAGES)
    rows = images.ramp(3, 2, 4)
    good = images.png(3, 2, 8, 6, rows)
    out["truncated.png"] = good[: len(good) - 20]
    out["bad_crc.png"] = good[:30] + bytes([good[30] ^ 0xFF]) + good[31:]
    # Far more pixels than the reader accepts, with no data to back them.
    out["huge_header.png"] = images.png(60000, 60000, 8, 0, [b"\x00"])
    ancillary = (images.chunk(b"gAMA", struct.pack(">I", 45455)) +
                 images.chunk(b"tEXt", b"Comment\x00seed") +
                 images.chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)))
    out["ancillary.png"] = good[:33] + ancillary + good[33:]
    # A text chunk claiming 2 GB in a file of 60 bytes: it must be skipped, not allocated.
    out["text_chunk_claims_2gb.png"] = good[:33] + struct.pack(">I", 0x7FFFFFF0) + b"zTXt" + \
        b"x" * 16
    return out


# ---- Sounds: WAV in several sample formats and layouts, AU, AIFF and FLAC.

def tone(frames, channels, rate, scale=0.5):
    """Interleaved samples in -1..1: a different pitch in each channel."""
    return [scale * math.sin(2 * math.pi * (440 + 110 * c) * i / rate)
            for i in range(frames) for c in range(channels)]


def pcm(samples, kind):
    if kind == "u8":
        return bytes(int(128 + 127 * s) for s in samples)
    if kind == "s16":
        return struct.pack("<%dh" % len(samples), *[int(32767 * s) for s in samples])
    if kind == "s24":
        return b"".join(struct.pack("<i", int(8388607 * s))[:3] for s in samples)
    if kind == "s32":
        return struct.pack("<%di" % len(samples), *[int(2147483647 * s) for s in samples])
    if kind == "f32":
        return struct.pack("<%df" % len(samples), *samples)
    if kind == "f64":
        return struct.pack("<%dd" % len(samples), *samples)
    raise ValueError(kind)


def mulaw(sample):
    value = int(sample * 32124)
    sign = 0x80 if value < 0 else 0
    value = min(abs(value), 32635) + 0x84
    exponent = max(0, value.bit_length() - 8)
    mantissa = (value >> (exponent + 3)) & 0x0F
    return ~(sign | (exponent << 4) | mantissa) & 0xFF


def riff_chunk(kind, data):
    return kind + struct.pack("<I", len(data)) + data + (b"\x00" if len(data) % 2 else b"")


def wav(data, channels, rate, bits, tag=1, mask=None, data_size=None, extra=b""):
    block = channels * bits // 8
    bytes_per_second = (rate * block) & 0xFFFFFFFF  # absurd rates wrap, as a broken file's would
    fmt = struct.pack("<HHIIHH", tag if mask is None else 0xFFFE, channels, rate,
                      bytes_per_second, block, bits)
    if mask is not None:
        # WAVE_FORMAT_EXTENSIBLE: the real format goes in the sub-format GUID.
        guid = struct.pack("<H", tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
        fmt += struct.pack("<HHI", 22, bits, mask) + guid
    elif extra:
        fmt += struct.pack("<H", len(extra)) + extra
    data_chunk = riff_chunk(b"data", data)
    if data_size is not None:
        data_chunk = b"data" + struct.pack("<I", data_size) + data
    body = b"WAVE" + riff_chunk(b"fmt ", fmt) + data_chunk
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ima_adpcm_wav(rate):
    # One block of 505 frames per channel: a 4-byte header (predictor, step index), then
    # nibbles; gentle steps up and down make a rough tone.
    block = struct.pack("<hBB", 0, 20, 0) + bytes((0x17 if i % 8 < 4 else 0x9F) for i in range(252))
    fact = riff_chunk(b"fact", struct.pack("<I", 505))
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, rate * 256 // 505, 256, 4, 2, 505)
    body = b"WAVE" + riff_chunk(b"fmt ", fmt) + fact + riff_chunk(b"data", block)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def au(samples, channels, rate):
    data = struct.pack(">%dh" % len(samples), *[int(32767 * s) for s in samples])
    return b".snd" + struct.pack(">IIIII", 24, len(data), 3, rate, channels) + data


def extended80(value):
    """An IEEE 754 80-bit extended float, as AIFF stores its sample rate."""
    exponent = int(math.floor(math.log2(value)))
    mantissa = int(value / 2 ** exponent * (1 << 63))
    return struct.pack(">HQ", exponent + 16383, mantissa)


def aiff(samples, channels, rate):
    frames = len(samples) // channels
    comm = struct.pack(">hIh", channels, frames, 16) + extended80(rate)
    ssnd = struct.pack(">II", 0, 0) + struct.pack(">%dh" % len(samples),
                                                    *[int(32767 * s) for s in samples])
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + \
        struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", len(body)) + body


def crc8(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = ((crc << 1) ^ 0x07) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x8005) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


class Bits:
    def __init__(self):
        self.value, self.count = 0, 0

    def put(self, value, width):
        self.value = (self.value << width) | (value & ((1 << width) - 1))
        self.count += width

    def bytes(self):
        pad = (-self.count) % 8
        return (self.value << pad).to_bytes((self.count + pad) // 8, "big")


def flac(samples, channels, rate):
    """One frame of 16-bit samples in verbatim subframes: the simplest valid FLAC."""
    frames = len(samples) // channels
    info = Bits()
    for value, width in ((frames, 16), (frames, 16), (0, 24), (0, 24), (rate, 20),
                         (channels - 1, 3), (15, 5), (frames, 36)):
        info.put(value, width)
    streaminfo = info.bytes() + bytes(16)  # no MD5
    header = b"fLaC" + bytes([0x80]) + len(streaminfo).to_bytes(3, "big") + streaminfo
    frame = Bits()
    frame.put(0x3FFE, 14)
    frame.put(0, 2)       # reserved, fixed block size
    frame.put(7, 4)       # block size: 16 bits at the end of the header
    frame.put(0, 4)       # sample rate from STREAMINFO
    frame.put(channels - 1, 4)
    frame.put(4, 3)       # 16 bits per sample
    frame.put(0, 1)
    frame.put(0, 8)       # frame number 0, UTF-8 coded
    frame.put(frames - 1, 16)
    head = frame.bytes()
    head += bytes([crc8(head)])
    body = Bits()
    for c in range(channels):
        body.put(0b00000010, 8)  # verbatim subframe
        for i in range(frames):
            body.put(int(32767 * samples[i * channels + c]), 16)
    data = head + body.bytes()
    return header + data + struct.pack(">H", crc16(data))


def sounds():
    out = {}
    out["s16_stereo_44100.wav"] = wav(pcm(tone(441, 2, 44100), "s16"), 2, 44100, 16)
    out["s16_mono_44100.wav"] = wav(pcm(tone(300, 1, 44100), "s16"), 1, 44100, 16)
    out["u8_mono_8000.wav"] = wav(pcm(tone(200, 1, 8000), "u8"), 1, 8000, 8)
    out["s16_mono_22050.wav"] = wav(pcm(tone(300, 1, 22050), "s16"), 1, 22050, 16)
    out["f32_stereo_48000.wav"] = wav(pcm(tone(300, 2, 48000), "f32"), 2, 48000, 32, tag=3)
    out["f64_mono_96000.wav"] = wav(pcm(tone(200, 1, 96000), "f64"), 1, 96000, 64, tag=3)
    out["s24_surround_44100.wav"] = wav(pcm(tone(100, 6, 44100), "s24"), 6, 44100, 24,
                                        mask=0x3F)
    out["s32_three_unordered.wav"] = wav(pcm(tone(100, 3, 32000), "s32"), 3, 32000, 32, mask=0)
    out["mulaw_mono_8000.wav"] = wav(bytes(mulaw(s) for s in tone(400, 1, 8000)), 1, 8000, 8,
                                     tag=7, extra=b"")
    out["ima_adpcm_mono_11025.wav"] = ima_adpcm_wav(11025)
    out["empty_data.wav"] = wav(b"", 1, 44100, 16)
    # A rate no sound has: resampled to the mix rate, the few frames round to none.
    out["rate_1500000000.wav"] = wav(pcm(tone(100, 3, 1500000000), "s16"), 3, 1500000000, 16,
                                     mask=0x7)
    out["data_longer_than_file.wav"] = wav(pcm(tone(100, 1, 44100), "s16"), 1, 44100, 16,
                                           data_size=0x7FFFFF00)
    out["s16_stereo_16000.au"] = au(tone(200, 2, 16000), 2, 16000)
    out["s16_mono_44100.aiff"] = aiff(tone(200, 1, 44100), 1, 44100)
    out["s16_stereo_44100.flac"] = flac(tone(192, 2, 44100), 2, 44100)
    out["s16_mono_24000.flac"] = flac(tone(192, 1, 24000), 1, 24000)
    fixtures = os.path.join(HERE, "..", "tests", "fixtures", "audio")
    for name in ("tone.m4a", "broken.m4a"):  # AAC from our own encoder, whole and cut short
        with open(os.path.join(fixtures, name), "rb") as f:
            out[name] = f.read()
    return out


# ---- TrueType: a handful of glyphs, drawn as outlines, kerned, mapped three ways.

def table_checksum(data):
    data += b"\x00" * ((-len(data)) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def sfnt(tables):
    tags = sorted(tables)
    count = len(tags)
    power = 1 << (count.bit_length() - 1)
    head = struct.pack(">IHHHH", 0x00010000, count, power * 16, power.bit_length() - 1,
                       count * 16 - power * 16)
    offset = len(head) + 16 * count
    directory, body, where = b"", b"", {}
    for tag in tags:
        data = tables[tag]
        where[tag] = offset + len(body)
        directory += tag + struct.pack(">III", table_checksum(data), where[tag], len(data))
        body += data + b"\x00" * ((-len(data)) % 4)
    font = bytearray(head + directory + body)
    if b"head" in tables:
        # checkSumAdjustment makes the whole file sum to the magic number.
        adjustment = where[b"head"] + 8
        adjust = (0xB1B0AFBA - table_checksum(bytes(font))) & 0xFFFFFFFF
        font[adjustment:adjustment + 4] = struct.pack(">I", adjust)
    return bytes(font)


def simple_glyph(contours, instructions=b""):
    """contours: lists of (x, y, on_curve)."""
    points = [p for contour in contours for p in contour]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for contour in contours:
        end += len(contour)
        out += struct.pack(">H", end)
    out += struct.pack(">H", len(instructions)) + instructions
    out += bytes(1 if p[2] else 0 for p in points)
    previous = 0
    for x in xs:
        out += struct.pack(">h", x - previous)
        previous = x
    previous = 0
    for y in ys:
        out += struct.pack(">h", y - previous)
        previous = y
    return out


def composite_glyph(parts, box):
    """parts: (glyph index, dx, dy)."""
    out = struct.pack(">hhhhh", -1, *box)
    for i, (index, dx, dy) in enumerate(parts):
        flags = 0x0001 | 0x0002 | (0x0020 if i + 1 < len(parts) else 0)
        out += struct.pack(">HHhh", flags, index, dx, dy)
    return out


def box(x0, y0, x1, y1):
    return [(x0, y0, True), (x0, y1, True), (x1, y1, True), (x1, y0, True)]


# Glyph 0 is the missing-glyph box; the rest are rough shapes that are not real letters.
GLYPHS = [
    (".notdef", 600, simple_glyph([box(50, 0, 550, 700), box(100, 50, 500, 650)[::-1]])),
    ("space", 300, b""),
    ("A", 650, simple_glyph([[(0, 0, True), (325, 700, True), (650, 0, True)]])),
    ("V", 650, simple_glyph([[(0, 700, True), (650, 700, True), (325, 0, True)]])),
    ("o", 550, simple_glyph([[(275, 0, True), (0, 0, False), (0, 250, True), (0, 500, False),
                              (275, 500, True), (550, 500, False), (550, 250, True),
                              (550, 0, False)]])),
    ("i", 250, simple_glyph([box(75, 0, 175, 500), box(75, 600, 175, 700)])),
    ("g", 550, simple_glyph([box(50, -200, 500, 500)])),
    ("acute", 0, simple_glyph([[(200, 600, True), (300, 800, True), (350, 780, True)]])),
    ("eacute", 550, composite_glyph([(4, 0, 0), (7, 0, 0)], (0, 0, 550, 800))),
    ("zhong", 1000, simple_glyph([box(450, -100, 550, 800), box(100, 200, 900, 600)])),
]
NAMES = {name: index for index, (name, _, _) in enumerate(GLYPHS)}
CHARACTERS = {0x20: "space", 0x41: "A", 0x56: "V", 0x57: "V", 0x59: "V", 0x54: "A", 0x6F: "o",
              0x31: "i", 0x66: "i", 0x69: "i", 0x67: "g", 0xE9: "eacute", 0x4E2D: "zhong"}


def cmap_format4(mapping):
    codes = sorted(c for c in mapping if c <= 0xFFFF)
    segments = [(c, c, mapping[c]) for c in codes] + [(0xFFFF, 0xFFFF, 0)]
    count = len(segments)
    power = 1 << (count.bit_length() - 1)
    ends = b"".join(struct.pack(">H", end) for _, end, _ in segments)
    starts = b"".join(struct.pack(">H", start) for start, _, _ in segments)
    deltas = b"".join(struct.pack(">H", (glyph - start) & 0xFFFF if glyph else 1)
                      for start, _, glyph in segments)
    offsets = bytes(2 * count)
    body = struct.pack(">HHHH", count * 2, power * 2, power.bit_length() - 1,
                       count * 2 - power * 2) + ends + b"\x00\x00" + starts + deltas + offsets
    return struct.pack(">HHH", 4, 6 + len(body), 0) + body


def cmap_format12(mapping):
    groups = b"".join(struct.pack(">III", c, c, mapping[c]) for c in sorted(mapping))
    return struct.pack(">HHIII", 12, 0, 16 + len(groups), 0, len(mapping)) + groups


def cmap_format0(mapping):
    table = bytes(mapping.get(c, 0) if c < 128 else 0 for c in range(256))
    return struct.pack(">HHH", 0, 262, 0) + table


def cmap(subtables):
    """subtables: ((platform, encoding), data)."""
    header = struct.pack(">HH", 0, len(subtables))
    offset = 4 + 8 * len(subtables)
    records, body = b"", b""
    for (platform, encoding), data in subtables:
        records += struct.pack(">HHI", platform, encoding, offset + len(body))
        body += data
    return header + records + body


def kern(pairs):
    # Sorted by the pair, so a reader may search them.
    ordered = sorted((NAMES[a], NAMES[b], value) for a, b, value in pairs)
    body = b"".join(struct.pack(">HHh", a, b, value) for a, b, value in ordered)
    count = len(pairs)
    power = 1 << (count.bit_length() - 1)
    sub = struct.pack(">HHHHHHH", 0, 14 + len(body), 0x0001, count, power * 6,
                      power.bit_length() - 1, count * 6 - power * 6) + body
    return struct.pack(">HH", 0, 1) + sub


def name_table():
    family = "Seed Shapes".encode("utf-16-be")
    records = [(1, family), (2, "Regular".encode("utf-16-be")), (4, family)]
    header = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    entries, strings = b"", b""
    for name_id, text in records:
        entries += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(text), len(strings))
        strings += text
    return header + entries + strings


def truetype(long_offsets=False, cmaps=("format4",), kerning=True, extra=None,
             glyph_instructions=b""):
    glyphs = [g if not glyph_instructions or not g or i != NAMES["A"] else
              simple_glyph([[(0, 0, True), (325, 700, True), (650, 0, True)]],
                           glyph_instructions)
              for i, (_, _, g) in enumerate(GLYPHS)]
    glyf, loca = b"", []
    for data in glyphs:
        loca.append(len(glyf))
        glyf += data + b"\x00" * ((-len(data)) % 4)
    loca.append(len(glyf))
    loca_data = (struct.pack(">%dI" % len(loca), *loca) if long_offsets else
                 struct.pack(">%dH" % len(loca), *[o // 2 for o in loca]))
    mapping = {c: NAMES[n] for c, n in CHARACTERS.items()}
    subtables = []
    for kind in cmaps:
        if kind == "format4":
            subtables.append(((3, 1), cmap_format4(mapping)))
        elif kind == "format12":
            subtables.append(((3, 10), cmap_format12(mapping)))
        elif kind == "mac":
            subtables.append(((1, 0), cmap_format0(mapping)))
    advance_max = max(a for _, a, _ in GLYPHS)
    tables = {
        b"head": struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                             1000, 0, 0, -50, -200, 1000, 800, 0, 8, 2, int(long_offsets), 0),
        b"hhea": struct.pack(">IhhhHhhhhhh8xhH", 0x00010000, 800, -200, 90, advance_max, 0, 0,
                             1000, 1, 0, 0, 0, len(GLYPHS)),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(GLYPHS), 32, 4, 16, 2, 2, 0, 0,
                             1, 0, 64, 64, 2, 1),
        b"hmtx": b"".join(struct.pack(">Hh", advance, 0) for _, advance, _ in GLYPHS),
        b"loca": loca_data,
        b"glyf": glyf,
        b"cmap": cmap(subtables),
        b"name": name_table(),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    if kerning:
        tables[b"kern"] = kern([("A", "V", -80), ("V", "A", -80), ("A", "A", 20)])
    tables.update(extra or {})
    return sfnt(tables)


def bitmap_strike_tables(ppem):
    """EBLC/EBDT: a one-bit picture of every glyph at one pixel size, format 1 images."""
    count = len(GLYPHS)
    images, offsets = b"", []
    for index in range(count):
        offsets.append(len(images))
        width, height = 5, 6
        metrics = struct.pack(">BBbbB", height, width, 0, height, width + 1)
        rows = bytes((0xF8 if (y + index) % 2 else 0x88) for y in range(height))
        images += metrics + rows
    offsets.append(len(images))
    sub = struct.pack(">HHI", 1, 1, 4) + b"".join(struct.pack(">I", o) for o in offsets)
    array = struct.pack(">HHI", 0, count - 1, 8)
    line_metrics = struct.pack(">bbBbbbbbbbxx", ppem, -2, ppem, 0, 0, 0, 0, 0, 0, 0)
    size = struct.pack(">IIII", 8 + 48, len(array) + len(sub), 1, 0) + line_metrics * 2 + \
        struct.pack(">HHBBBb", 0, count - 1, ppem, ppem, 1, 1)
    eblc = struct.pack(">II", 0x00020000, 1) + size + array + sub
    ebdt = struct.pack(">I", 0x00020000) + images
    return {b"EBLC": eblc, b"EBDT": ebdt}


def fonts():
    out = {}
    out["shapes.ttf"] = truetype()
    out["long_offsets_format12.ttf"] = truetype(long_offsets=True, cmaps=("format12", "format4"))
    out["mac_roman_only.ttf"] = truetype(cmaps=("mac",), kerning=False)
    # A little bytecode: a function, a pre-program and glyph instructions that call it.
    fpgm = bytes([0xB0, 0x00, 0x2C, 0xB0, 0x00, 0x2E, 0x2D])  # PUSHB 0 FDEF PUSHB 0 MDAP ENDF
    prep = bytes([0xB0, 0x40, 0x1D])                          # PUSHB 64 SCVTCI
    out["hinted.ttf"] = truetype(extra={b"fpgm": fpgm, b"prep": prep, b"cvt ": b"\x00\x64"},
                                 glyph_instructions=bytes([0xB0, 0x00, 0x2B]))  # PUSHB 0 CALL
    # The fuzz target draws at 1 + (file size % 24) pixels: pad so the strike's size is used.
    ppem = 12
    strike = truetype(extra=bitmap_strike_tables(ppem))
    strike += b"\x00" * ((ppem - 1 - len(strike)) % 24)
    out["bitmap_strike.ttf"] = strike
    whole = truetype()
    out["cut_in_glyphs.ttf"] = whole[: len(whole) * 3 // 4]
    return out


# ---- Command lines: arguments separated by NUL bytes, as main() receives them.

def command_lines():
    lines = {
        "headless_script.args": ["--headless", "--script", "play.txt", "--trace", "out.txt",
                                 "--seed", "42"],
        "window_options.args": ["--scale", "1.5", "--show-fps", "--language", "pt_BR",
                                "--assets", "art"],
        "analytics.args": ["--analytics-endpoint", "127.0.0.1:8080", "--analytics-app-name",
                           "Zuvinoparlet", "--analytics-property-id", "UA-1-2"],
        "ipv6_endpoint.args": ["--analytics-endpoint", "[::1]:9"],
        "settings_audio.args": ["--headless", "--settings", "s.xml", "--audio-out", "a.wav"],
        "help.args": ["--help"],
        "monkey.args": ["--headless", "--monkey", "5000", "--seed", "3", "--screen", "room",
                        "--keep-going"],
        "check.args": ["--headless", "--check", "--screen", "paint", "--script", "m.script"],
        "missing_value.args": ["--seed"],
        "bad_values.args": ["--scale", "nan", "--seed", "-1"],
        "empty_value.args": ["--trace", ""],
        "unknown.args": ["--headles", "stray"],
    }
    return {name: b"\x00".join(a.encode() for a in args) for name, args in lines.items()}


# ---- Java strings: UTF-8 text and UTF-16 code units (the target reads the bytes both ways).

def java_strings():
    text = "Zuvinoparlet \u00e9t\u00e9 \u4e2d\u6587 \U0001F600"
    return {
        "plain.txt": b"hello, world",
        "mixed_utf8.txt": text.encode("utf-8"),
        "utf16_le.bin": text.encode("utf-16-le"),
        "lone_surrogates.bin": struct.pack("<HHHH", 0xD800, 0x0041, 0xDC00, 0xDBFF),
        "broken_utf8.bin": b"a\xc3(\xe2\x82\xf0\x9f\x98\xed\xa0\x80\xc0\xaf\xf5\x80\x80\x80",
        "nul_inside.bin": b"before\x00after",
    }


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_seeds.py OUT")
    SEEDS = sys.argv[1]
    for target, files in (("fuzz_png", pngs()), ("fuzz_audio", sounds()),
                          ("fuzz_truetype", fonts()), ("fuzz_command_line", command_lines()),
                          ("fuzz_jni_strings", java_strings())):
        for name, data in files.items():
            write(target, name, data)
