// A fast well-formedness check of XML of the plain kind the workbook's parts
// are written in: an XML declaration, then elements with attributes,
// character data and the predefined and character references, and nothing
// else (no document type, comment, processing instruction or CDATA
// section; ASCII names). It vouches only for text it has checked to be
// well-formed; anything else, well-formed or not, leaves it unsure, and a
// full parser (expat) must then decide. Written by hand because expat reads
// some 120 MB a second and the saved-file check reads every byte a save
// wrote; this reads our own parts several times as fast.
#ifndef VANTREL_XLSX_PLAIN_XML_CHECK_H_
#define VANTREL_XLSX_PLAIN_XML_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class PlainXmlCheck {
  public:
    // Takes the next bytes of the document, cut anywhere; `last` with its
    // end. False once unsure (it takes nothing more then). After the last
    // bytes, true means the whole document is well-formed XML.
    bool feed(std::string_view text, bool last);

    bool unsure() const { return unsure_; }

    // The "row" elements begun so far.
    uint64_t rows() const { return rows_; }

  private:
    enum class Place { kProlog, kRoot, kEpilog };

    // Checks what `text` holds of whole markup and character data and
    // returns how much that is; the rest waits for more.
    size_t take(std::string_view text);
    // At a '<': the end of the tag, nullptr when `end` comes first (or
    // when unsure).
    const char* tag(const char* p, const char* end);
    // At a "<?": the end of the declaration there.
    const char* declaration(const char* p, const char* end, bool at_start);
    // Character data: where it stops (at a '<', or where `end` cuts a
    // character or reference).
    const char* text(const char* p, const char* end);

    std::string carried_;            // bytes fed and not yet taken
    bool started_ = false;           // some were taken
    std::string open_;               // the open elements' names, one after the other
    std::vector<size_t> name_ends_;  // where each ends in open_
    Place place_ = Place::kProlog;
    bool unsure_ = false;
    uint64_t rows_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_XLSX_PLAIN_XML_CHECK_H_
