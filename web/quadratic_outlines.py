#!/usr/bin/python3
"""Rewrites a font's cubic (CFF) outlines as quadratic (TrueType) ones.

    web/quadratic_outlines.py IN.otf OUT.ttf

The browser build's FreeType then needs only its TrueType driver: the CFF driver and the
PostScript modules behind it are a sizeable part of the download. The glyphs are drawn as
distance fields at a large size, so an approximation within a unit of the em square (1/1000)
does not show.
"""
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

MAX_ERROR = 1.0  # font units


def main(source, target):
    font = TTFont(source)
    if 'CFF ' not in font:
        sys.exit(f'{source}: no CFF outlines to rewrite')
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    glyf = newTable('glyf')
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyphs)
        # TrueType winds outer contours clockwise, PostScript counter-clockwise.
        glyphs[name].draw(Cu2QuPen(pen, MAX_ERROR, reverse_direction=True))
        glyf[name] = pen.glyph()
    # A TrueType face's left side bearings are its outlines' left edges.
    hmtx = font['hmtx']
    for name in order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        advance, _ = hmtx[name]
        hmtx[name] = (advance, getattr(glyph, 'xMin', 0) if glyph.numberOfContours else 0)
    font['glyf'] = glyf
    font['loca'] = newTable('loca')
    for tag in ('CFF ', 'VORG'):
        if tag in font:
            del font[tag]
    maxp = font['maxp']
    maxp.tableVersion = 0x00010000
    # No hinting programs: the glyphs are drawn unhinted.
    for field in ('maxZones', 'maxTwilightPoints', 'maxStorage', 'maxFunctionDefs',
                  'maxInstructionDefs', 'maxStackElements', 'maxSizeOfInstructions',
                  'maxComponentElements', 'maxComponentDepth'):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    font['head'].glyphDataFormat = 0
    # No glyph names: the faces are looked up by character only.
    font['post'].formatType = 3.0
    font.sfntVersion = '\x00\x01\x00\x00'
    font.save(target)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
