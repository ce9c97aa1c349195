// Printable forms of the results of the decoders behind imaging/ausstehend/.
#include "base/druckform.h"
#include "imaging/heif_decoder.h"
#include "imaging/jpeg2000_decoder.h"
#include "imaging/jpegxl_decoder.h"

namespace ostrel::imaging {

std::string Jpeg2000Image::ToString() const {
  return Druckform("Jpeg2000Image")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Components", Components)
      .Feld("Samples", Samples ? "Int32[][]" : "")
      .Feld("Precision", Precision ? "Int32[]" : "")
      .Fertig();
}

std::string JpegXlDecodedImage::ToString() const {
  return Druckform("JpegXlDecodedImage")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("ColourChannels", ColourChannels)
      .Feld("ExtraChannels", ExtraChannels)
      .Feld("BitsPerSample", BitsPerSample)
      .Feld("Samples", Samples ? "Int32[]" : "")
      .Feld("AlphaChannel", AlphaChannel)
      .Fertig();
}

std::string HeifImageInfo::ToString() const {
  return Druckform("HeifImageInfo")
      .Feld("PrimaryItemId", PrimaryItemId)
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("ItemType", ItemType)
      .Feld("IsDecoded", IsDecoded)
      .Feld("Image", Image ? "RgbaImage" : "")
      .Feld("Status", Status)
      .Feld("BitstreamLength", BitstreamLength)
      .Feld("DepthImage", DepthImage ? "RgbaImage" : "")
      .Feld("Image64", Image64 ? "Rgba64Image" : "")
      .Fertig();
}

}  // namespace ostrel::imaging
