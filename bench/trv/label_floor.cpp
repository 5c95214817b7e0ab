// trv_label_floor UNIT: the floor of the memory benchmark. Builds the tinyxml2 document of the
// label in a TRV label unit (file-header length, file header, label text) node by node, as the
// print module builds its label, and prints it with tinyxml2's printer; nothing else is held. The
// label text is streamed from the file, so the process's peak memory is the document and its
// printed text. Exits 0 when the printed text is the label text byte for byte (the floor built
// the same document), 1 when it is not, 2 when the unit cannot be read.
#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads the label text one character at a time and builds the document as it goes. It takes the
// XML that tinyxml2's printer writes: a declaration, comments, elements with double-quoted
// attributes, text, the five named entities and numeric character references. Whitespace-only
// text is the printer's indentation.
class LabelReader {
public:
  LabelReader(std::FILE* in, tinyxml2::XMLDocument& doc) : in_(in), doc_(doc) {}

  bool Read() {
    std::vector<tinyxml2::XMLNode*> open{&doc_};
    std::string text, name, value;
    for (int c = Get(); c != EOF; c = Get()) {
      if (c != '<') {
        text += static_cast<char>(c);
        continue;
      }
      if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
        if (!Decode(text)) return false;
        open.back()->InsertEndChild(doc_.NewText(text.c_str()));
      }
      text.clear();
      c = Get();
      if (c == '?') {
        if (!Until("?>", value)) return false;
        open.back()->InsertEndChild(doc_.NewDeclaration(value.c_str()));
      } else if (c == '!') {
        if (Get() != '-' || Get() != '-' || !Until("-->", value)) return false;
        open.back()->InsertEndChild(doc_.NewComment(value.c_str()));
      } else if (c == '/') {
        if (!Until(">", name) || open.size() < 2) return false;
        open.pop_back();
      } else {
        name.assign(1, static_cast<char>(c));
        for (c = Get(); c != EOF && c != '>' && c != '/' && !Space(c); c = Get()) name += static_cast<char>(c);
        tinyxml2::XMLElement* element = doc_.NewElement(name.c_str());
        open.back()->InsertEndChild(element);
        while (Space(c)) c = Get();
        while (c != '>' && c != '/') {
          if (c == EOF) return false;
          std::string attribute(1, static_cast<char>(c));
          for (c = Get(); c != EOF && c != '='; c = Get()) attribute += static_cast<char>(c);
          if (c == EOF || Get() != '"' || !Until("\"", value) || !Decode(value)) return false;
          element->SetAttribute(attribute.c_str(), value.c_str());
          for (c = Get(); Space(c);) c = Get();
        }
        if (c == '/') {
          if (Get() != '>') return false;
        } else {
          open.push_back(element);
        }
      }
    }
    return open.size() == 1;
  }

private:
  int Get() { return std::fgetc(in_); }
  static bool Space(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // The characters up to the terminator, which is read and left out.
  bool Until(const std::string& end, std::string& out) {
    out.clear();
    for (int c = Get(); c != EOF; c = Get()) {
      out += static_cast<char>(c);
      if (out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0) {
        out.resize(out.size() - end.size());
        return true;
      }
    }
    return false;
  }

  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Replaces the entity and character references in place.
  static bool Decode(std::string& s) {
    if (s.find('&') == std::string::npos) return true;
    static const std::pair<const char*, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '&') {
        out += s[i];
        continue;
      }
      const std::size_t end = s.find(';', i);
      if (end == std::string::npos) return false;
      const std::string ref = s.substr(i + 1, end - i - 1);
      bool known = false;
      for (const auto& [entity, c] : kNamed) {
        if (ref == entity) {
          out += c;
          known = true;
        }
      }
      if (!known && ref.size() > 1 && ref[0] == '#') {
        const bool hex = ref[1] == 'x';
        AppendUtf8(out, static_cast<std::uint32_t>(std::stoul(ref.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10)));
        known = true;
      }
      if (!known) return false;
      i = end;
    }
    s = std::move(out);
    return true;
  }

  std::FILE* in_;
  tinyxml2::XMLDocument& doc_;
};

// Positions the file at the label text: after the header's length and the header.
bool SkipHeader(std::FILE* in) {
  unsigned char size[4];
  if (std::fread(size, 1, 4, in) != 4) return false;
  const long header = size[0] | size[1] << 8 | size[2] << 16 | static_cast<long>(size[3]) << 24;
  return std::fseek(in, header, SEEK_CUR) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trv_label_floor UNIT\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr || !SkipHeader(in)) {
    std::fprintf(stderr, "trv_label_floor: cannot read the unit %s\n", argv[1]);
    return 2;
  }
  tinyxml2::XMLDocument doc;
  if (!LabelReader(in, doc).Read()) {
    std::fprintf(stderr, "trv_label_floor: %s holds no label this reader takes\n", argv[1]);
    return 2;
  }
  tinyxml2::XMLPrinter printer;
  doc.Accept(&printer);

  // The printed text against the label text, streamed again from the file.
  std::rewind(in);
  if (!SkipHeader(in)) return 2;
  const char* printed = printer.CStr();
  const std::size_t size = static_cast<std::size_t>(printer.CStrSize() - 1);
  std::size_t at = 0;
  int c;
  while ((c = std::fgetc(in)) != EOF && at < size && printed[at] == static_cast<char>(c)) ++at;
  const bool same = c == EOF && at == size;
  std::fclose(in);
  if (!same) {
    std::fprintf(stderr, "trv_label_floor: the printed document differs from the label at byte %zu\n", at);
    return 1;
  }
  return 0;
}
