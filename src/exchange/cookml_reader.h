#pragma once
// The CookML reader: one recipe from a <recipe> element of a CookML file, as the XML parser
// hands it over (head with its attributes, categories, texts, nutrient amounts and pictures;
// ingredient parts; preparation; remarks).
#include <string>
#include <vector>

#include "platform/file_result.h"
#include "recipedb/recipe_model.h"

namespace tav {

class TXMLNode;

// The picture types a <picbin> may carry; its format must name one of them (case ignored).
bool IsKnownPictureType(const std::string& format);

// Fills the recipe (reset first) from the element. Pictures embedded as <picbin> are decoded
// into `pictureFolder` (created when missing) under eight random lower-case letters and the
// format as extension; only pictures that were written get a reference, and their paths are
// added to `written`. `marked` is option 34. The result is the first picture that could not be
// saved: the failure of its folder or its file (a file the failed write left is removed). A
// picture passed over for its type or for Base64 text that does not decode is no failure.
// `ownExport`: the file is this program's export (IsOwnCookML), whose texts come back as written.
FileResult ReadCookMLRecipe(const TXMLNode& element, REZBLOCK& recipe,
                            const std::string& pictureFolder, bool marked, bool ownExport,
                            std::vector<std::string>& written);
// The root element names this program as the file's writer (prog="Tavolin").
bool IsOwnCookML(const TXMLNode* root);

}  // namespace tav
