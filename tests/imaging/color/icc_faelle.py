"""Writes the colour engine's byte-built cases (profiles and bare tags) into a folder,
one file "<name>.bin" per case, for the table tests of icc_faelle_test.cpp."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "iccbau"))
from iccbau import *  # noqa: E402,F403

ID16 = [0, 65535]


def identitaet_gitter(ein, aus, hoch=65535):
    """A grid of 2 points per input whose outputs are the corner's coordinates."""
    werte = []
    for k in range(2 ** ein):
        bits = [(k >> (ein - 1 - i)) & 1 for i in range(ein)]
        for j in range(aus):
            werte.append(hoch * bits[j] if j < ein else 0)
    return werte


def lut16_identitaet(ein=3, aus=3, matrix=EINHEIT):
    return lut16(ein, aus, 2, [ID16] * ein, identitaet_gitter(ein, aus), [ID16] * aus, matrix)


def lut16_konstant(wert, ein=3, aus=3):
    return lut16(ein, aus, 2, [ID16] * ein, [wert] * (2 ** ein * aus), [ID16] * aus)


SRGB_SPALTEN = [(0.436066, 0.222488, 0.013916), (0.385147, 0.716873, 0.097076), (0.143066, 0.060623, 0.714096)]


def mtrc_tags(spalten=SRGB_SPALTEN, roter=None):
    return [(b"desc", desc("Probe")),
            (b"rXYZ", roter if roter is not None else xyz(*spalten[0])),
            (b"gXYZ", xyz(*spalten[1])), (b"bXYZ", xyz(*spalten[2])),
            (b"rTRC", curv_gamma(0x0233)), (b"gTRC", curv_gamma(0x0233)), (b"bTRC", curv_gamma(0x0233))]


def faelle():
    f = {}
    # Profile header and tag table.
    f["kurz131"] = b"\0" * 131
    f["ohne_acsp"] = b"\0" * 132
    f["leer132"] = profil()
    f["groesse_2hoch31"] = profil(groesse=0x80000000)
    f["groesse_131"] = profil(groesse=131)
    f["groesse_ueber_daten"] = profil(groesse=200)
    f["anzahl_4097"] = profil(anzahl=4097, nach=b"\0" * 60000)
    f["anzahl_negativ"] = profil(anzahl=0xFFFFFFFF)
    f["anzahl_4096"] = profil(eintraege=[(b"zzzz", 128, 0)] * 4096)
    f["tabelle_ueber_ende"] = profil(anzahl=1)
    f["versatz_127"] = profil(eintraege=[(b"desc", 127, 0)])
    f["versatz_128"] = profil(eintraege=[(b"desc", 128, 0)])
    f["versatz_2hoch31"] = profil(eintraege=[(b"desc", 0x80000000, 4)])
    f["laenge_ueber_ende"] = profil(eintraege=[(b"desc", 140, 100)], tags=[(b"desc", b"\0" * 8)])
    f["zwei_desc"] = profil(tags=[(b"desc", desc("Erste")), (b"desc", desc("Zweite"))])
    f["intent_65536"] = profil(intent=65536)
    f["pcs_rgb"] = profil(pcs=b"RGB ")
    f["klasse_unbekannt"] = profil(klasse=b"abcd")
    f["raum_unbekannt"] = profil(raum=b"rgb ")
    f["pcs_unbekannt"] = profil(pcs=b"XYZ\0")
    f["cmm_vier"] = profil(cmm=b"lcms")
    f["cmm_nul"] = profil(cmm=b"\0\0\0\0")
    f["cmm_zwei"] = profil(cmm=b"ab  ")
    # Text tags: each profile carries its text under "desc".
    f["text_mluc_de_en"] = profil(tags=[(b"desc", mluc([("de", "DE", "Deutsch"), ("EN", "us", "English")]))])
    f["text_mluc_de_fr"] = profil(tags=[(b"desc", mluc([("de", "DE", "Deutsch"), ("fr", "FR", "Fran\u00e7ais")]))])
    f["text_text"] = profil(tags=[(b"desc", text("Hallo"))])
    f["text_desc_hoch"] = profil(tags=[(b"desc", desc_roh(5, b"Gr\xfcn\0"))])
    f["text_desc_zahl_1"] = profil(tags=[(b"desc", desc_roh(1, b"\0\0\0\0"))])
    f["text_desc_zahl_gross"] = profil(tags=[(b"desc", desc_roh(100, b"abc\0"))])
    f["text_mluc_versatz_aussen"] = profil(tags=[(b"desc", mluc([("en", "US", "x")])[:-2])])
    f["text_mluc_riesig"] = profil(tags=[(b"desc", b"mluc" + b"\0" * 4 + u32(0xFFFFFFFF) + u32(0xFFFFFFFF) + b"\0" * 24)])
    f["text_xyz"] = profil(tags=[(b"desc", xyz(1, 1, 1))])
    f["text_kurz"] = profil(tags=[(b"desc", b"desc\0\0\0")])

    # Tone curves (bare tags).
    f["kurve_7"] = b"curv\0\0\0"
    f["kurve_typ"] = b"abcd\0\0\0\0"
    f["curv_11"] = b"curv" + b"\0" * 7
    f["curv_gamma_fehlt"] = b"curv\0\0\0\0" + u32(1) + b"\x02"
    f["curv_tabelle_kurz"] = b"curv\0\0\0\0" + u32(3) + u16(0) + u16(1)
    f["para_11"] = b"para" + b"\0" * 7
    f["para_typ5"] = para(5, [1.0] * 7)
    f["para_kurz"] = para(3, [1.0] * 4)
    f["para_g0"] = para(0, [0.0])
    f["para_a0_typ1"] = para(1, [2.0, 0.0, 0.0])
    f["para_a0_typ3"] = para(3, [2.0, 0.0, 0.5, 0.1, 0.2])
    f["curv_0233"] = curv_gamma(0x0233)
    f["curv_zwei"] = curv_tabelle([0, 65535])
    f["curv_identitaet"] = curv_identitaet()
    f["para_srgb"] = para(3, [2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045])

    # Lookup tables (bare tags).
    f["lut_11"] = b"mft2" + b"\0" * 7
    f["lut_typ"] = b"mBA " + b"\0" * 28
    f["lut_kopf"] = lut16_kopf(3, 3, 2, 2, 2)[:51]
    f["lut8_kopf"] = lut8(3, 3, 2)[:51]
    f["lut_eingaenge_0"] = lut16_kopf(0, 3, 2, 2, 2)
    f["lut_ausgaenge_16"] = lut16_kopf(3, 16, 2, 2, 2)
    f["lut_gitter_1"] = lut16_kopf(3, 3, 1, 2, 2)
    f["lut16_gitter_64"] = lut16_kopf(4, 1, 64, 2, 2)
    f["lut16_gitter_65"] = lut16_kopf(4, 1, 65, 2, 2)
    f["lut16_tabellen_kurz"] = lut16_identitaet()[:-2]
    f["lut16_tabelle_0"] = lut16_kopf(1, 1, 2, 0, 2) + u16(0) + u16(65535) + u16(0) + u16(65535)
    f["lut16_tabelle_1"] = lut16_kopf(1, 1, 2, 1, 2) + u16(7) + u16(0) + u16(65535) + u16(0) + u16(65535)
    f["lut8_identitaet"] = lut8(3, 3, 2, clut=identitaet_gitter(3, 3, 255))
    f["lut8_skaliert"] = lut8(3, 3, 2, matrix=(0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5), clut=identitaet_gitter(3, 3, 255))
    f["lut8_skaliert_1"] = lut8(1, 3, 2, clut=[0, 0, 0, 255, 128, 64])
    f["lut16_identitaet"] = lut16_identitaet()

    a3 = kurven(curv_identitaet(), curv_identitaet(), curv_identitaet())
    clut_id = clut_element([2, 2, 2], 2, identitaet_gitter(3, 3))
    f["mab_kopf"] = mab(3, 3, a=a3, clut=clut_id)[:31]
    f["mab_kanaele"] = mab(16, 3, a=a3, clut=clut_id)
    f["mab_ohne_clut"] = mab(3, 3, a=a3)
    f["mab_ohne_a"] = mab(3, 3, clut=clut_id)
    f["mab_ohne_b"] = mab(3, 3, a=a3, clut=clut_id)
    f["mab_kurve_lang"] = mab(3, 3, a=b"curv\0\0\0\0" + u32(100), clut=clut_id)
    f["mab_para_typ"] = mab(3, 3, a=b"para\0\0\0\0" + u16(7) + u16(0) + b"\0" * 28, clut=clut_id)
    f["mab_kurventyp"] = mab(3, 3, a=b"xxxx" + b"\0" * 8, clut=clut_id)
    f["mab_clut_kopf"] = mab(3, 3, a=a3, clut=clut_id)[:80]
    f["mab_gitter_1"] = mab(3, 3, a=a3, clut=clut_element([2, 1, 2], 2, [0] * 12))
    f["mab_gitter_gross"] = mab(4, 3, a=kurven(*[curv_identitaet()] * 4), clut=clut_element([255] * 4, 1, []))
    f["mab_praezision_3"] = mab(3, 3, a=a3, clut=clut_element([2, 2, 2], 3, []))
    f["mab_clut_daten"] = mab(3, 3, a=a3, clut=clut_element([2, 2, 2], 2, []))
    f["mab_matrix_kurz"] = mab(3, 3, a=a3, clut=clut_id, matrix=matrix12([1, 0, 0, 0, 1, 0, 0, 0, 1])[:40])
    f["mab_matrix_1aus"] = mab(3, 1, a=a3, clut=clut_element([2, 2, 2], 1, list(range(8))),
                               matrix=matrix12([1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0]))
    f["mab_ecken"] = mab(3, 1, a=a3, clut=clut_element([2, 2, 2], 1, list(range(8))))
    f["mab_klemmen"] = mab(3, 3, a=a3, clut=clut_id, m=kurven(*[para(0, [2.0])] * 3))
    # Every element: A curves (gamma 2, para gamma 1, two-sample table), a 3x2x2 grid at
    # 8 bits, M curves, a matrix with offsets and B curves.
    gitter_322 = [w for i in range(3) for j in range(2) for k in range(2) for w in (i * 127, j * 255, k * 255)]
    f["mab_voll"] = mab(3, 3, a=kurven(curv_gamma(0x0200), para(0, [1.0]), curv_tabelle([0, 65535])),
                        clut=clut_element([3, 2, 2], 1, gitter_322),
                        m=kurven(*[curv_identitaet()] * 3),
                        matrix=matrix12([0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5, 0.25, 0.25, 0.25]),
                        b=kurven(*[curv_identitaet()] * 3))

    # Profiles for the transforms.
    f["mtrc"] = profil(tags=mtrc_tags())
    f["mtrc_a2b1_kaputt"] = profil(tags=mtrc_tags() + [(b"A2B1", b"mft2" + b"\0" * 20)])
    f["mtrc_a2b1_2aus"] = profil(tags=mtrc_tags() + [(b"A2B1", lut16_konstant(0, 3, 2))])
    f["mtrc_rxyz_desc"] = profil(tags=mtrc_tags(roter=desc("rot")))
    f["mtrc_gleiche_spalten"] = profil(tags=mtrc_tags(spalten=[SRGB_SPALTEN[0]] * 3))
    f["mtrc_v4_pcs_lab"] = profil(tags=mtrc_tags(), pcs=b"Lab ", version=(4, 0x30))
    f["gray_kurve"] = profil(raum=b"GRAY", tags=[(b"kTRC", curv_gamma(0x0233))])
    f["lab_v2"] = profil(pcs=b"Lab ", version=(2, 0x10),
                         tags=[(b"A2B1", lut16_identitaet()), (b"B2A1", lut16_identitaet())])
    f["lab_v4"] = profil(pcs=b"Lab ", version=(4, 0x30),
                         tags=[(b"A2B1", lut16_identitaet()), (b"B2A1", lut16_identitaet())])
    f["xyz_tabelle"] = profil(tags=[(b"A2B1", lut16_identitaet()), (b"B2A1", lut16_identitaet())])
    f["absicht"] = profil(tags=[(b"A2B0", lut16_konstant(6553)), (b"A2B1", lut16_konstant(13107)),
                                (b"A2B2", lut16_konstant(19660)), (b"B2A0", lut16_konstant(6553)),
                                (b"B2A1", lut16_konstant(13107)), (b"B2A2", lut16_konstant(19660))])
    f["b2a_mba"] = profil(tags=[(b"B2A1", b"mBA " + b"\0" * 28)])
    return f


def main():
    ziel = sys.argv[1]
    os.makedirs(ziel, exist_ok=True)
    for name, daten in faelle().items():
        with open(os.path.join(ziel, name + ".bin"), "wb") as d:
            d.write(daten)
    with open(os.path.join(ziel, "liste.txt"), "w") as d:
        d.write("\n".join(sorted(faelle())) + "\n")


if __name__ == "__main__":
    main()
