/* Writes an RGB display profile of version 2 whose both directions are lut16 tables
 * (A2B0/A2B1 and B2A0/B2A1, XYZ connection space), made by liblcms2: gamma 2.2 input
 * curves and a 17-point grid of a wide-gamut RGB-to-XYZ matrix forward; backward the
 * inverse matrix in the tag's matrix, an identity grid and gamma 1/2.2 output curves.
 * cjxl embeds it; a decoder converts into it through the B2A table.
 *
 *     lut16_profil <file.icc>
 */
#include <lcms2.h>
#include <math.h>
#include <stdio.h>

/* Linear RGB to XYZ (D50) of wide primaries, rows summing to the D50 white. */
static const double kHin[9] = {0.6097, 0.2053, 0.1492, 0.3111, 0.6257, 0.0632, 0.0195, 0.0609, 0.7446};
static double kZurueck[9];

/* The lut16 XYZ encoding: 1.0 in the table is 65535 / 32768 in XYZ. */
static const double kXyzSkala = 65535.0 / 32768.0;

static void Invertiere(const double* m, double* r) {
  const double a = m[4] * m[8] - m[5] * m[7], b = m[5] * m[6] - m[3] * m[8], c = m[3] * m[7] - m[4] * m[6];
  const double k = 1.0 / (m[0] * a + m[1] * b + m[2] * c);
  r[0] = a * k, r[1] = (m[2] * m[7] - m[1] * m[8]) * k, r[2] = (m[1] * m[5] - m[2] * m[4]) * k;
  r[3] = b * k, r[4] = (m[0] * m[8] - m[2] * m[6]) * k, r[5] = (m[2] * m[3] - m[0] * m[5]) * k;
  r[6] = c * k, r[7] = (m[1] * m[6] - m[0] * m[7]) * k, r[8] = (m[0] * m[4] - m[1] * m[3]) * k;
}

static double Klemme(double x) { return x < 0 ? 0 : x > 1 ? 1 : x; }

/* Sixteen-bit sampler: a lut16 tag holds a 16-bit grid (a float grid is not written). */
static cmsInt32Number Hin(const cmsUInt16Number In[], cmsUInt16Number Out[], void* cargo) {
  (void)cargo;
  const double r = In[0] / 65535.0, g = In[1] / 65535.0, b = In[2] / 65535.0;
  for (int j = 0; j < 3; ++j)
    Out[j] = (cmsUInt16Number)lround(
        65535.0 * Klemme((kHin[3 * j] * r + kHin[3 * j + 1] * g + kHin[3 * j + 2] * b) / kXyzSkala));
  return 1;
}

static cmsStage* Kurven(double gamma) {
  cmsUInt16Number t[256];
  for (int j = 0; j < 256; ++j) t[j] = (cmsUInt16Number)lround(65535.0 * pow(j / 255.0, gamma));
  cmsToneCurve* k = cmsBuildTabulatedToneCurve16(NULL, 256, t);
  cmsToneCurve* drei[3] = {k, k, k};
  cmsStage* s = cmsStageAllocToneCurves(NULL, 3, drei);
  cmsFreeToneCurve(k);
  return s;
}

/* An identity grid: affine in the node index, so n-linear and tetrahedral interpolation
 * give the same values and the test compares the conversion, not the interpolation. */
static cmsInt32Number Gleich(const cmsUInt16Number In[], cmsUInt16Number Out[], void* cargo) {
  (void)cargo;
  for (int j = 0; j < 3; ++j) Out[j] = In[j];
  return 1;
}

static cmsPipeline* Rohr(int hin) {
  cmsPipeline* p = cmsPipelineAlloc(NULL, 3, 3);
  cmsStage* gitter = cmsStageAllocCLut16bit(NULL, 17, 3, 3, NULL);
  if (hin) {
    cmsStageSampleCLut16bit(gitter, Hin, NULL, 0);
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(2.2));
    cmsPipelineInsertStage(p, cmsAT_END, gitter);
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(1.0));
  } else {
    /* XYZ to linear RGB in the tag's own matrix (used with an XYZ connection space), the
     * grid the identity, the gamma in the output curves. */
    double m[9];
    for (int i = 0; i < 9; ++i) m[i] = kZurueck[i] * kXyzSkala;
    cmsStageSampleCLut16bit(gitter, Gleich, NULL, 0);
    cmsPipelineInsertStage(p, cmsAT_END, cmsStageAllocMatrix(NULL, 3, 3, m, NULL));
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(1.0));
    cmsPipelineInsertStage(p, cmsAT_END, gitter);
    cmsPipelineInsertStage(p, cmsAT_END, Kurven(1 / 2.2));
  }
  return p;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "Aufruf: lut16_profil <Datei.icc>\n");
    return 2;
  }
  Invertiere(kHin, kZurueck);
  cmsHPROFILE h = cmsCreateProfilePlaceholder(NULL);
  cmsSetProfileVersion(h, 2.1);
  cmsSetDeviceClass(h, cmsSigDisplayClass);
  cmsSetColorSpace(h, cmsSigRgbData);
  cmsSetPCS(h, cmsSigXYZData);
  cmsSetHeaderRenderingIntent(h, INTENT_RELATIVE_COLORIMETRIC);
  cmsCIEXYZ weiss = {0.9642, 1.0, 0.8249};
  cmsWriteTag(h, cmsSigMediaWhitePointTag, &weiss);
  cmsMLU* text = cmsMLUalloc(NULL, 1);
  cmsMLUsetASCII(text, "en", "US", "lut16 RGB");
  cmsWriteTag(h, cmsSigProfileDescriptionTag, text);
  cmsWriteTag(h, cmsSigCopyrightTag, text);
  cmsMLUfree(text);
  cmsPipeline* hin = Rohr(1);
  cmsPipeline* zurueck = Rohr(0);
  cmsWriteTag(h, cmsSigAToB0Tag, hin);
  cmsLinkTag(h, cmsSigAToB1Tag, cmsSigAToB0Tag);
  cmsWriteTag(h, cmsSigBToA0Tag, zurueck);
  cmsLinkTag(h, cmsSigBToA1Tag, cmsSigBToA0Tag);
  cmsPipelineFree(hin);
  cmsPipelineFree(zurueck);
  if (!cmsSaveProfileToFile(h, argv[1])) {
    fprintf(stderr, "lut16_profil: %s nicht geschrieben\n", argv[1]);
    return 1;
  }
  cmsCloseProfile(h);
  return 0;
}
