#!/usr/bin/env python3
"""Renders enhanced metafiles to PNG with LibreOffice's graphic filters.

usage: lo_render.py WIDTH HEIGHT IN.emf OUT.png [IN.emf OUT.png ...]

Each picture is rendered alone at WIDTH x HEIGHT pixels (not placed on a
page). One office process serves every pair; it runs with a private
profile in a temporary folder and is stopped at the end. The environment is
passed on, so EMF_PLUS_DISABLE=1 makes the reader play the GDI records.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.awt import Point
from com.sun.star.connection import NoConnectException


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe, office, deadline):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            if office.poll() is not None or time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def main(argv):
    if len(argv) < 5 or (len(argv) - 3) % 2:
        sys.stderr.write(__doc__)
        return 2
    width, height = int(argv[1]), int(argv[2])
    pairs = list(zip(argv[3::2], argv[4::2]))
    work = tempfile.mkdtemp(prefix="qv_lo_")
    pipe = "qv_lo_%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.join(work, "profile")),
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        ctx = connect(pipe, office, time.monotonic() + 120)
        smgr = ctx.ServiceManager
        provider = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
        desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        # The picture goes on a drawing as a shape of its own size, and the
        # shape alone is exported: its pixel size is then the one asked for.
        doc = desktop.loadComponentFromURL("private:factory/sdraw", "_blank", 0, (prop("Hidden", True),))
        page = doc.DrawPages.getByIndex(0)
        size = uno.Any("[]com.sun.star.beans.PropertyValue",
                       (prop("PixelWidth", width), prop("PixelHeight", height)))
        for source, target in pairs:
            graphic = provider.queryGraphic((prop("URL", uno.systemPathToFileUrl(os.path.abspath(source))),))
            if graphic is None:
                sys.stderr.write("lo_render: cannot read %s\n" % source)
                return 1
            shape = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
            page.add(shape)
            shape.Graphic = graphic
            shape.Position = Point(0, 0)
            shape.Size = graphic.Size100thMM
            exporter = smgr.createInstanceWithContext("com.sun.star.drawing.GraphicExportFilter", ctx)
            exporter.setSourceDocument(shape)
            # Written under a temporary name and renamed, so that a reader
            # of the target never sees half a file.
            partial = os.path.join(work, "partial.png")
            exporter.filter((prop("URL", uno.systemPathToFileUrl(partial)), prop("MediaType", "image/png"),
                             prop("FilterData", size)))
            page.remove(shape)
            shutil.move(partial, target)
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:  # the office may already be gone
            pass
        return 0
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
