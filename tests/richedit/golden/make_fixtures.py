#!/usr/bin/env python3
"""Writes the golden cases whose source.rtf carries picture data (hex is not written by
hand). Run by hand from this folder; the other cases are written directly. After any
change run ./regenerate.sh and review the expected.txt differences."""
import hashlib
import os
import struct
import zlib


def dib(width, height, bits, rows, palette=(), top_down=False, header=40, masks=None):
    """A packed DIB: header, colour table, rows (bottom-up unless top_down), 4-byte aligned."""
    stride = (width * bits + 31) // 32 * 4
    data = b''.join(r.ljust(stride, b'\0') for r in (rows if top_down else list(reversed(rows))))
    compression = 3 if masks else 0
    out = struct.pack('<IiiHHIIiiII', header, width, -height if top_down else height, 1, bits,
                      compression, len(data), 3780, 3780, len(palette), 0)
    if masks:
        out += struct.pack('<III', *masks)
    for (r, g, b) in palette:
        out += bytes([b, g, r, 0])
    return out + data


def rgb_rows(width, height, pixel):
    return [b''.join(bytes(reversed(pixel(x, y))) for x in range(width)) for y in range(height)]


def record(function, params):
    return struct.pack('<IH', 3 + len(params) // 2, function) + params


def metafile(records, placeable=False):
    body = b''.join(records) + record(0, b'')
    largest = max([len(r) // 2 for r in records] + [3])
    header = struct.pack('<HHHIHIH', 1, 9, 0x0300, 9 + len(body) // 2, 0, largest, 0)
    out = header + body
    if placeable:
        p = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 100, 50, 1440, 0)
        checksum = 0
        for i in range(0, 20, 2):
            checksum ^= struct.unpack('<H', p[i:i + 2])[0]
        out = p + struct.pack('<H', checksum) + out
    return out


def window(width, height):
    return [record(0x020B, struct.pack('<hh', 0, 0)), record(0x020C, struct.pack('<hh', height, width))]


def stretch_dib(bitmap, src_w, src_h, dst):
    x, y, w, h = dst
    params = struct.pack('<IHhhhhhhhh', 0x00CC0020, 0, src_h, src_w, 0, 0, h, w, y, x) + bitmap
    return record(0x0F43, params)


def dib_stretch_blt(bitmap, src_w, src_h, dst):
    x, y, w, h = dst
    params = struct.pack('<Ihhhhhhhh', 0x00CC0020, src_h, src_w, 0, 0, h, w, y, x) + bitmap
    return record(0x0B41, params)


def png(width, height, pixel):
    raw = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def hexlines(data, width=78):
    h = data.hex()
    return '\r\n'.join(h[i:i + width] for i in range(0, len(h), width))


def formula_pixel(x, y):
    return (34, 30, 31) if (x + y) % 3 == 0 else (255, 255, 255)


def sheet_picture(w, h, goal=None):
    picw, pich = w * 100000 // 3780, h * 100000 // 3780
    bitmap = dib(w, h, 24, rgb_rows(w, h, formula_pixel))
    wmf = metafile(window(picw, pich) + [stretch_dib(bitmap, w, h, (0, 0, picw, pich))])
    gw, gh = goal or (w * 15, h * 15)
    return ('{\\pict\\wmetafile8\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d \r\n%s}'
            % (picw, pich, gw, gh, hexlines(wmf)))


def write(case, text, tail=b''):
    os.makedirs(case, exist_ok=True)
    with open(os.path.join(case, 'source.rtf'), 'wb') as f:
        f.write(text.encode('ascii') + tail)


# A topic sheet as the sheets are written: title, headings, metafile pictures, NUL at the end.
write('topic-sheet',
      '{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fnil\\fcharset238{\\*\\fname Arial;}Arial CE;}'
      '{\\f1\\fnil\\fcharset0 Arial;}{\\f2\\fnil Arial;}}\r\n'
      '{\\colortbl ;\\red0\\green0\\blue128;}\r\n'
      '\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs16 Pr\\\'b9d sta\\\'b3y\\par\r\n'
      '\\par\r\n'
      '\\pard\\cf0\\f1 N\\f0 at\\\'ea\\\'bfenie pr\\\'b9du\\par\r\n'
      '\\b0\\f2 ' + sheet_picture(6, 3) + '\\b\\f0\\par\r\n'
      '\\par\r\n'
      'Prawo Ohma\\par\r\n'
      '\\f2 ' + sheet_picture(5, 4) + '\\f0\\par\r\n'
      '\\f2 ' + sheet_picture(300, 2, goal=(3990, 24)) + '\\f0\\par\r\n'
      '}\r\n', b'\0')

# What a word processor writes around the about sheet's constructs.
tube = png(4, 2, lambda x, y: (200, 40 * x, 0))
tube_dib = dib(4, 2, 8, [bytes([0, 1, 1, 0]), bytes([1, 0, 0, 1])], palette=[(255, 255, 255), (128, 0, 0)])
tube_wmf = metafile(window(1268, 582) + [dib_stretch_blt(tube_dib, 4, 2, (0, 0, 1268, 582))])
objdata = '0105000002000000070000005042727573680000000000000000000c000000424d0c000000'
write('word-processor',
      '{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0\\stshfdbch0\\deflang1045{\\fonttbl{\\f0\\froman\\fcharset238\\fprq2'
      '{\\*\\panose 02020603050405020304}Times New Roman;}\r\n{\\f1\\fswiss\\fcharset238\\fprq2 Arial;}\r\n'
      '{\\f2\\fswiss\\fcharset238\\fprq2 MS Sans Serif;}{\\f42\\fswiss\\fcharset0\\fprq2 Arial;}}\r\n'
      '{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red128\\green0\\blue0;\\red255\\green0\\blue0;}\r\n'
      '{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\fs24\\lang1045 \\snext0 Normal;}{\\*\\cs10 \\additive Default Paragraph Font;}'
      '{\\*\\cs15 \\additive \\ul\\cf2 \\sbasedon10 Hyperlink;}}\r\n'
      '{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0{\\leveltext\\\'02\\\'00.;}{\\levelnumbers\\\'01;}'
      '\\fi-360\\li720}{\\listname ;}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\r\n'
      '{\\*\\rsidtbl \\rsid1472562\\rsid3042386}{\\*\\generator Some Writer 1.0;}\r\n'
      '{\\info{\\title Wzornik}{\\author Zesp\\\'f3\\\'b3}{\\creatim\\yr2026\\mo12\\dy18}{\\nofpages1}}\r\n'
      '{\\*\\themedata 504b0304}{\\*\\latentstyles\\lsdstimax156{\\lsdlockedexcept Normal;}}\r\n'
      '\\paperw11906\\paperh16838\\margl1417\\deftab708\\widowctrl\\viewkind1\\sectd\\linex0\r\n'
      '{\\header \\pard\\plain Nag\\\'b3\\\'f3wek strony\\par}\r\n'
      '\\pard\\plain \\qc \\li0\\ri0\\widctlpar\\fs24\\lang1045 {\\b\\f1\\cf3\\insrsid6689233 '
      '{\\object\\objemb\\objw719\\objh330{\\*\\objclass PBrush}{\\*\\objdata \r\n' + objdata + '\r\n}'
      '{\\result {\\*\\shppict{\\pict\\picw1268\\pich582\\picwgoal719\\pichgoal330\\pngblip\r\n' + hexlines(tube, 128) + '}}'
      '{\\nonshppict{\\pict\\picw1268\\pich582\\picwgoal719\\pichgoal330\\wmetafile8\r\n' + hexlines(tube_wmf, 128) + '}}}}'
      'zornik {\\object\\objemb{\\*\\objclass PBrush}{\\*\\objdata 0105}'
      '{\\result {\\nonshppict{\\pict\\picwgoal719\\pichgoal330\\wmetafile8\r\n' + hexlines(tube_wmf, 128) + '}}}}'
      'izyczny\\par }\r\n'
      '{\\b\\i\\fs16\\cf4\\f1 wersja 1.1\\par }\r\n'
      '\\pard\\plain \\ql {\\b\\i\\fs16\\f1 {\\*\\bkmkstart autor}Autor:{\\*\\bkmkend autor}\\par }\r\n'
      '{\\b\\fs16\\cf2\\f1 Zesp\\\'f3\\\'b3 Wzornika\\par }\r\n'
      '{\\b\\i\\fs16\\cf2\\f1 wzornik@example.org\\par }\r\n'
      '{\\fs16\\f1 Strona {\\field{\\*\\fldinst {HYPERLINK "http://www.example.org/wzornik/"}}'
      '{\\fldrslt {\\cs15\\ul\\cf2 http://www.example.org/wzornik/}}}\\par }\r\n'
      '{\\fs16\\f1 Zak\\\'b3adka: {\\field{\\*\\fldinst HYPERLINK "http://example.org/a b" \\\\l "sek"}'
      '{\\fldrslt \\ul sekcja}}, strona {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par }\r\n'
      '{\\fs16\\f1 \\u8222?cudzys\\u322\\\'b3\\u243?w\\u8221?\\~\\emdash\\~{\\uc2 \\u8734\\\'a5\\\'a5}\\line nowa linia\\par }}')

# Pictures of each kind the reader knows, and the ones it shows as placeholders.
pal1 = [(0, 0, 0), (255, 255, 255)]
pal4 = [(i * 16, 0, 255 - i * 16) for i in range(16)]
pal8 = [(i, i, i) for i in range(256)]
pictures = [
    ('\\dibitmap0\\picw8\\pich2', dib(8, 2, 1, [b'\xaa', b'\x55'], pal1)),
    ('\\dibitmap0\\picw3\\pich2\\picwgoal90\\pichgoal60', dib(3, 2, 4, [b'\x01\x20', b'\xf0\x00'], pal4)),
    ('\\dibitmap0\\picw2\\pich2\\picscalex200\\picscaley50', dib(2, 2, 8, [b'\x00\xff', b'\x80\x40'], pal8, top_down=True)),
    ('\\dibitmap0\\picw2\\pich1', dib(2, 1, 32, [b'\x00\x00\xff\x00\xff\x00\x00\x00'])),
    ('\\dibitmap0\\picw2\\pich1', dib(2, 1, 16, [b'\x00\x7c\x1f\x00'])),
    ('\\dibitmap0\\picw2\\pich1', dib(2, 1, 16, [b'\x00\xf8\x1f\x00'], masks=(0xF800, 0x07E0, 0x001F))),
    ('\\pngblip\\picw3\\pich3\\picwgoal45\\pichgoal45', png(3, 3, lambda x, y: (x * 100, y * 100, 0))),
    ('\\wmetafile8\\picw100\\pich50\\picwgoal600\\pichgoal300',
     metafile(window(100, 50) + [record(0x0201, b'\xff\xff\xff\x00'),
                                 stretch_dib(dib(2, 1, 24, [b'\x00\x00\xff\xff\x00\x00']), 2, 1, (0, 0, 50, 50)),
                                 stretch_dib(dib(1, 1, 24, [b'\x00\xff\x00']), 1, 1, (50, 0, 50, 50))])),
    ('\\wmetafile8\\picwgoal300\\pichgoal150', metafile(window(2, 1) + [stretch_dib(dib(2, 1, 24, [b'\xff\xff\xff\x00\x00\x00']), 2, 1, (0, 0, 2, 1))], placeable=True)),
    ('\\emfblip\\picwgoal300\\pichgoal150', b'\x01\x00\x00\x00'),
]
body = ''
for words, data in pictures:
    body += '{\\pict%s\r\n%s}\\par\r\n' % (words, hexlines(data))
binary_png = png(2, 2, lambda x, y: (255, 0, 0))
write('pictures',
      '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ' + body +
      'binary {\\pict\\pngblip\\picwgoal30\\pichgoal30\\bin' + str(len(binary_png)) + ' ',
      binary_png + b'}\\par koniec}')

# Broken pictures: each becomes a placeholder of its goal size, and the text around stays.
good = dib(1, 1, 24, [b'\x00\x00\x00'])
bad = [
    ('truncated hex', '\\dibitmap0\\picwgoal150\\pichgoal150', hexlines(dib(4, 4, 24, rgb_rows(4, 4, formula_pixel)))[:60] + 'a'),
    ('bad metafile header', '\\wmetafile8\\picwgoal150\\pichgoal150', hexlines(b'\x07\x00\x09\x00' + bytes(20))),
    ('record of zero size', '\\wmetafile8\\picwgoal150\\pichgoal150',
     hexlines(metafile(window(1, 1)).replace(struct.pack('<IH', 5, 0x020C), struct.pack('<IH', 0, 0x020C)))),
    ('record past the end', '\\wmetafile8\\picwgoal150\\pichgoal150',
     hexlines(metafile(window(1, 1))[:-6] + struct.pack('<IH', 9999, 0x0F43))),
    ('bitmap cut short', '\\wmetafile8\\picwgoal150\\pichgoal150',
     hexlines(metafile(window(1, 1) + [stretch_dib(good[:-3], 1, 1, (0, 0, 1, 1))]))),
    ('absurd bitmap', '\\dibitmap0\\picwgoal150\\pichgoal150', hexlines(struct.pack('<IiiHHIIiiII', 40, 100000, 100000, 1, 24, 0, 0, 0, 0, 0, 0))),
    ('absurd goal', '\\dibitmap0\\picwgoal2000000000\\pichgoal150', hexlines(good)),
    ('negative goal', '\\dibitmap0\\picwgoal-300\\pichgoal-150', hexlines(good)),
    ('rle cut short', '\\dibitmap0\\picwgoal150\\pichgoal150',
     hexlines(struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 8, 1, 4, 0, 0, 2, 0) + bytes(8) + b'\x02\x01\x00')),
    ('no kind', '\\picwgoal150\\pichgoal150', hexlines(good)),
]
body = ''
for label, words, data in bad:
    body += label + ' {\\pict' + words + '\r\n' + data + '}\\par\r\n'
write('malformed-pictures', '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard ' + body + 'koniec\\par}')

# A word processor's document with the large starred blocks it writes after the body: the
# theme (a zip archive), the colour scheme mapping (XML), the latent styles and the data
# store, and the same kinds of block in the font table, a picture and a field instruction.
def pseudo_random(length, seed=b'wzornik'):
    out = b''
    block = seed
    while len(out) < length:
        block = hashlib.sha256(block).digest()
        out += block
    return out[:length]


theme = b'PK\x03\x04\x14\x00\x06\x00\x08\x00' + pseudo_random(12000)
scheme = (b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
          b'<a:clrMap xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
          b'bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" '
          b'accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" '
          b'hlink="hlink" folHlink="folHlink"/>')
latent = ''.join('\\lsdqformat1 \\lsdpriority%d \\lsdlocked0 %s;' % (i, name) for i, name in
                 enumerate(['Normal', 'heading 1', 'heading 2', 'Title', 'Strong', 'Emphasis']))
store = b'\x01\x05\x00\x00\x02\x00\x00\x00\x18\x00\x00\x00Msxml2.SAXXMLReader.6.0' + pseudo_random(600, b'store')
write('theme-data',
      '{\\rtf1\\adeflang1025\\ansi\\ansicpg1250\\uc1\\adeff0\\deff0\\stshfdbch0\\deflang1045'
      '{\\fonttbl{\\f0\\fbidi \\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}'
      'Times New Roman;}\r\n{\\f1\\fbidi \\fswiss\\fcharset238\\fprq2{\\*\\panose 020b0604020202020204}'
      '{\\*\\themedata 0102}Arial;}}\r\n'
      '{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}'
      '{\\*\\defchp \\fs24\\lang1045 }{\\*\\defpap \\ql \\li0\\ri0 }\r\n'
      '{\\stylesheet{\\ql \\li0\\ri0\\fs24\\lang1045 \\snext0 Normal;}{\\*\\cs10 \\additive '
      'Default Paragraph Font;}}{\\*\\rsidtbl \\rsid1472562\\rsid3042386}'
      '{\\mmathPr\\mmathFont34\\mbrkBin0\\msmallFrac0\\mdispDef1}\r\n'
      '{\\info{\\title Wzornik}{\\author Zesp\\\'f3\\\'b3}}{\\*\\xmlnstbl {\\xmlns1 '
      'http://schemas.microsoft.com/office/word/2003/wordml}}\r\n'
      '\\paperw11906\\paperh16838\\margl1417\\sectd\r\n'
      '\\pard\\plain \\qc {\\b\\f1\\fs28 Si\\\'b3a ci\\\'ea\\\'bfko\\\'9cci\\par }'
      '\\pard\\plain \\ql {\\f0 Przyspieszenie ziemskie wynosi oko\\\'b3o 9,81 m/s\\super 2\\nosupersub '
      '{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}\\picscalex100\\picscaley100'
      '\\picwgoal15\\pichgoal15\\dibitmap0{\\*\\blipuid 0123456789abcdef0123456789abcdef}\r\n' +
      hexlines(dib(1, 1, 24, [b'\x00\x00\x00'])) + '}.\\par }'
      '{\\f0 Zobacz {\\field{\\*\\fldinst {HYPERLINK "http://example.org/g"}'
      '{\\*\\datafield 00d0c9ea79f9bace118c8200aa004ba90b02000000}}{\\fldrslt {\\ul\\cf2 '
      'opis}}}.\\par }\r\n'
      '{\\*\\themedata ' + hexlines(theme, 128) + '}\r\n'
      '{\\*\\colorschememapping ' + hexlines(scheme, 128) + '}\r\n'
      '{\\*\\latentstyles\\lsdstimax376\\lsdlockeddef0\\lsdsemihiddendef0\\lsdunhideuseddef0'
      '\\lsdqformatdef0\\lsdprioritydef99{\\lsdlockedexcept ' + latent + '}}\r\n'
      '{\\*\\datastore ' + hexlines(store, 128) + '}}')

# Formulas as the sheets write them now: a dense PNG in \*\shppict with its linear text and TeX
# as shape properties, then the metafile in \nonshppict. The view shows the PNG, keeps the two
# properties, and the formula is one character of the text.
def dense_png(w, h):
    return png(w, h, lambda x, y: (34, 30, 31) if (x // 4 + y // 4) % 3 == 0 else (255, 255, 255))


def dense_formula(w, h, description, tex, data=None, goal=None):
    picw, pich = w * 100000 // 3780, h * 100000 // 3780
    gw, gh = goal or (w * 15, h * 15)
    words = '\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d' % (picw, pich, gw, gh)
    props = ('{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv %s}}{\\sp{\\sn wzTeX}{\\sv %s}}}'
             % (description, tex))
    png_data = dense_png(w * 4, h * 4) if data is None else data
    return ('{\\*\\shppict{\\pict\\pngblip' + words + props + '\r\n' + hexlines(png_data) + '}}'
            '{\\nonshppict' + sheet_picture(w, h, goal) + '}')


def dense_sheet(title, body):
    return ('{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fnil\\fcharset238{\\*\\fname Arial;}Arial CE;}'
            '{\\f1\\fnil Arial;}{\\f2\\fnil\\fcharset0 Arial;}}\r\n'
            '{\\colortbl ;\\red0\\green0\\blue128;}\r\n'
            '\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs16 ' + title + '\\par\r\n'
            '\\par\r\n'
            '\\pard\\cf0 ' + body + '}\r\n')


write('dense-pictures', dense_sheet(
    'Elektrostatyka',
    'Prawo Coulomba\\par\r\n'
    '\\f1 ' + dense_formula(7, 3, 'F = k\\\'b7|q\\u8321?|\\\'b7|q\\u8322?|/r\\u178?',
                            'F = k\\\\,\\\\frac\\{|q_1|\\\\,|q_2|\\}\\{r^2\\}') + '\\f0\\par\r\n'
    'Pojemno\\\'9c\\\'e6\\par\r\n'
    '\\f1 ' + dense_formula(5, 2, 'C = Q/U', 'C = \\\\frac\\{Q\\}\\{U\\}') + '\\f0\\par\r\n'), b'\0')

# The fallback alone, in \nonshppict with nothing before it: a reader shows the metafile.
write('dense-fallback-alone', dense_sheet(
    'Fale',
    'D\\\'b3ugo\\\'9c\\\'e6 fali\\par\r\n'
    '\\f1 {\\nonshppict' + sheet_picture(6, 2) + '}\\f0\\par\r\n'
    'Okres\\par\r\n'
    '\\f1 ' + sheet_picture(5, 2) + '\\f0\\par\r\n'), b'\0')

# Alternative text in the document's code page 1250 (the pictures' "Arial" has no character
# set of its own), characters outside it as \u with \uc1 and \uc2 fallbacks, a no-break space,
# and the TeX's backslashes and braces escaped.
write('dense-alt-text', dense_sheet(
    'Termodynamika',
    'Sprawno\\\'9c\\\'e6\\par\r\n'
    '\\f1 ' + dense_formula(6, 3, '\\u951?\\~= (T\\u8321? \\u8722? T\\u8322?)/T\\u8321? (silnik \\\'b9 \\\'bf\\\'f3\\\'b3w)',
                            '\\\\eta = \\\\frac\\{T_1 - T_2\\}\\{T_1\\}') + '\\f0\\par\r\n'
    'Energia\\par\r\n'
    '\\f1 ' + dense_formula(6, 2, '{\\uc2 E\\u8342\\\'ba\\\'ba = }\\u8532?\\u8407?',
                            'E_\\\\mathrm\\{k\\}') + '\\f0\\par\r\n'), b'\0')

# A dense PNG that does not decode (its IDAT cut short): the view shows the metafile after it
# instead, at the same goal size, and the text around loses nothing.
broken = dense_png(24, 8)
broken = broken[:60] + bytes(len(broken) - 72) + broken[-12:]
write('dense-broken-png', dense_sheet(
    'Optyka',
    'Zdolno\\\'9c\\\'e6 skupiaj\\\'b9ca\\par\r\n'
    '\\f1 ' + dense_formula(6, 2, 'Z = 1/f', 'Z = \\\\frac\\{1\\}\\{f\\}', data=broken) + '\\f0\\par\r\n'
    'Koniec\\par\r\n'), b'\0')
