#!/usr/bin/env python3
"""A .gltf laid out as Blender's "glTF Separate" export writes it: the JSON, its buffer in a
.bin file beside it and a texture image beside that (named, never read: models take their
colours from the level's materials). One quad of two triangles with normals and uvs."""
import json
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
pos = [-0.5, 0, 0, 0.5, 0, 0, 0.5, 1, 0, -0.5, 1, 0]
nor = [0, 0, 1] * 4
uv = [0, 1, 1, 1, 1, 0, 0, 0]
idx = [0, 1, 2, 0, 2, 3]
data = struct.pack("<12f", *pos) + struct.pack("<12f", *nor) + struct.pack("<8f", *uv) + struct.pack("<6H", *idx)
with open(os.path.join(here, "quad.bin"), "wb") as f:
    f.write(data)
doc = {
    "asset": {"version": "2.0", "generator": "make_models.py"},
    "buffers": [{"byteLength": len(data), "uri": "quad.bin"}],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 48},
                    {"buffer": 0, "byteOffset": 96, "byteLength": 32}, {"buffer": 0, "byteOffset": 128, "byteLength": 12}],
    "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [-0.5, 0, 0], "max": [0.5, 1, 0]},
        {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5126, "count": 4, "type": "VEC2"},
        {"bufferView": 3, "componentType": 5123, "count": 6, "type": "SCALAR"}],
    "images": [{"uri": "quad.png"}],
    "textures": [{"source": 0}],
    "materials": [{"name": "cloth", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
    "meshes": [{"name": "quad", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
                                                "indices": 3, "material": 0}]}],
    "nodes": [{"name": "quad", "mesh": 0}],
    "scenes": [{"nodes": [0]}],
    "scene": 0,
}
with open(os.path.join(here, "quad.gltf"), "w") as f:
    json.dump(doc, f, indent=1)
