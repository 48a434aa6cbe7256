#pragma once
// The picture writer shared by the PDF and Office roads: a picture's bytes
// written to a work file in the program folder's "\TMP\" chosen by their
// signature (JPEG "pdftmp.jpg", PNG "pdftmp.PNG", CCITT fax data behind a
// small TIFF header "pdftmp.tif", anything else unchanged "pdftmp.TMP"),
// then loaded as the document's picture through the conversion's loader.
// The work file is written whole or not at all.

#include "convert/conversion.h"

#include <string>
#include <string_view>

namespace convert {

// `cmyk` -1 or -2 marks CCITT fax data of K class `kClass` (-2: black is
// 1) with its width and height; otherwise it is the loader's CMYK flag for
// PNG and unknown data. The loader's result (0 loaded, -1 failed, -3 too
// large), or 0 when the work file cannot be written. Sets doc_kind to the
// picture's kind and img_tmp_path to the work file.
int PdfSaveEmbeddedImage(Conversion& c, std::string_view data, int kClass, int cmyk, int width, int height);

// The work file `name` in the program folder's "\TMP\".
std::string pictureWorkFile(const Conversion& c, std::string_view name);

// Loads the written work file as the document's picture with the loader's
// colour flag and notes it in img_tmp_path; the loader's result.
int loadWorkPicture(Conversion& c, const std::string& path, int loaderFlag);

}  // namespace convert
