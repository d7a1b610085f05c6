// What Validate may read besides the document: its DTD and the DTD's
// parameter entities from the document's folder or through the catalogues,
// nothing else a document names, and never anything from the network.

#include "tests/support/xmldoc_oracles/whole_text.h"
#include "xmldoc/external_reads.h"
#include "xmldoc/xml_validation.h"
#include "xmldoc_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A book must hold exactly one title, so a document with any other child breaks this DTD.
constexpr const char* kBookDtd = "<!ELEMENT book (title)>\n<!ELEMENT title (#PCDATA)>\n";
// Stands both in the catalogue and in a document type below; the two must match for the lookup to
// succeed.
constexpr const char* kCatalogPublicId = "-//Quillon Test//DTD Shelf//EN";

// Creates missing parent folders and replaces a file that exists. The stream is a temporary, so
// the text is flushed and closed before the call returns.
void write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Gives each test a temporary folder tree and a catalogue of its own, and takes both away
// afterwards.
class ExternalReadsTest : public testing::Test {
protected:
    ExternalReadsTest()
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/quillon-reads-XXXXXX";
        root = mkdtemp(pattern);
        docs = root / "docs";
        write(docs / "book.dtd", kBookDtd);
        // The same text as the DTD inside the folder, so a refusal can only come from where it
        // lies.
        write(root / "outside.dtd", kBookDtd);
        // A DTD the catalogue names, far from the documents, that pulls in a
        // module beside it by a relative name.
        write(root / "dtds" / "shelf.dtd",
              "<!ENTITY % parts SYSTEM \"parts.mod\">\n%parts;\n<!ELEMENT shelf (book*)>\n");
        // Serves twice: as the module that shelf.dtd includes, and as the file the catalogue gives
        // for the system identifier.
        write(root / "dtds" / "parts.mod", kBookDtd);
        write(root / "catalog.xml", std::string("<?xml version=\"1.0\"?>\n"
                                                "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
                                                "  <public publicId=\"") +
                                        kCatalogPublicId + "\" uri=\"file://" + (root / "dtds" / "shelf.dtd").string() +
                                        "\"/>\n"
                                        "  <system systemId=\"http://example.invalid/book.dtd\" uri=\"" +
                                        (root / "dtds" / "parts.mod").string() +
                                        "\"/>\n"
                                        "</catalog>\n");
        // Must be set before the reload, which is what makes the new catalogue take effect.
        setenv("XML_CATALOG_FILES", (root / "catalog.xml").c_str(), 1);
        reloadXmlCatalogs();
    }
    ~ExternalReadsTest() override
    {
        // The variable goes first and the reload follows, so that later tests do not look up names
        // in a catalogue whose folder is gone.
        unsetenv("XML_CATALOG_FILES");
        reloadXmlCatalogs();
        fs::remove_all(root);
    }

    // Validate's outcome: "valid" or the reason of its error.
    std::string validate(const std::string& text, const fs::path& folder)
    {
        // Named rather than a temporary, so that it lasts until validation has finished. An empty
        // folder stands for a document without a file.
        const ExternalReadsAllowed reads(folder.string());
        TXMLDocument doc;
        const LineList lines = LineList::fromText(text);
        try {
            return validateXml(doc, lines, lines.joined()).valid ? "valid" : "not valid";
        } catch (const EDOMParseError& error) {
            return error.record().reason;
        }
    }

    // Holds the catalogue and whatever must lie outside the document's folder.
    fs::path root;
    fs::path docs;
};

struct ReadCase {
    const char* name;
    std::string doctype;
    const char* body;
    const char* outcome;  // "valid", or a part of the error's reason
};

TEST_F(ExternalReadsTest, TheDtdIsReadOnlyWhereTheRulesAllow)
{
    const ReadCase cases[] = {
        {"relative, in the document's folder", "<!DOCTYPE book SYSTEM \"book.dtd\">", "<book><title>t</title></book>",
         "valid"},
        {"relative, and the document breaks it", "<!DOCTYPE book SYSTEM \"book.dtd\">", "<book><titel/></book>",
         "No declaration for element titel"},
        {"relative, but out of the folder", "<!DOCTYPE book SYSTEM \"../outside.dtd\">",
         "<book><title>t</title></book>", "external DTD \"../outside.dtd\" was not read"},
        {"an absolute path", "<!DOCTYPE book SYSTEM \"" + (root / "outside.dtd").string() + "\">",
         "<book><title>t</title></book>", "was not read"},
        {"a network address", "<!DOCTYPE book SYSTEM \"http://example.org/book.dtd\">", "<book><title>t</title></book>",
         "was not read"},
        {"a public identifier the catalogue maps, with a module beside it",
         std::string("<!DOCTYPE shelf PUBLIC \"") + kCatalogPublicId + "\" \"http://example.org/shelf.dtd\">",
         "<shelf><book><title>t</title></book></shelf>", "valid"},
        {"a system identifier the catalogue maps", "<!DOCTYPE book SYSTEM \"http://example.invalid/book.dtd\">",
         "<book><title>t</title></book>", "valid"},
        {"a general external entity is never read",
         "<!DOCTYPE book SYSTEM \"book.dtd\" [<!ENTITY t SYSTEM \"title.xml\">]>", "<book>&t;</book>", "was not read"},
    };
    // The entity's file exists inside the document's folder, so its case cannot fail merely
    // because the file is missing.
    write(docs / "title.xml", "<title>t</title>");
    for (const ReadCase& c : cases) {
        const std::string text = "<?xml version=\"1.0\"?>\n" + c.doctype + "\n" + c.body + "\n";
        EXPECT_THAT(validate(text, docs), HasSubstr(c.outcome)) << c.name;
    }
    // Without a file, a relative name is not read; the catalogue still is.
    EXPECT_THAT(validate("<!DOCTYPE book SYSTEM \"book.dtd\"><book><title>t</title></book>", ""),
                HasSubstr("was not read"));
    // The catalogue maps this address to a local file, so the DTD is found even without a document
    // folder.
    EXPECT_EQ(validate("<!DOCTYPE book SYSTEM \"http://example.invalid/book.dtd\"><book><title>t</title></book>", ""),
              "valid");
}

// A catalogue that hands on to a catalogue on the network, and a document
// that names a DTD there: no connection is ever made.
TEST_F(ExternalReadsTest, NothingIsFetchedFromTheNetwork)
{
    // Non-blocking, so that the accept at the end returns at once when nobody has connected.
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, which lets the kernel pick a free one; getsockname below reads
    // back which.
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // From here on the kernel completes incoming connections and queues them by itself, so an
    // attempt during validation would be noticed although nothing accepts meanwhile.
    ASSERT_EQ(::listen(server, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string remote = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    write(root / "catalog.xml",
          "<?xml version=\"1.0\"?>\n"
          "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
          "  <nextCatalog catalog=\"" +
              remote +
              "/catalog.xml\"/>\n"
              "  <delegatePublic publicIdStartString=\"-//Remote\" catalog=\"" +
              remote +
              "/d.xml\"/>\n"
              "</catalog>\n");
    // The fixture has already loaded the earlier catalogue, so the rewritten one counts only after
    // another reload.
    reloadXmlCatalogs();
    // The public identifier of the first begins with the prefix that the catalogue delegates to
    // the server. The second has only a system identifier, which no entry in the local catalogue
    // maps.
    const std::string doctypes[] = {
        "<!DOCTYPE book PUBLIC \"-//Remote//DTD Book//EN\" \"" + remote + "/book.dtd\">",
        "<!DOCTYPE book SYSTEM \"" + remote + "/book.dtd\">",
    };
    for (const std::string& doctype : doctypes)
        EXPECT_THAT(validate(doctype + "<book><title>t</title></book>", docs), HasSubstr("was not read")) << doctype;
    // Has to come after both validations. A negative result means the queue is empty; a descriptor
    // would mean that something had connected.
    EXPECT_LT(::accept(server, nullptr, nullptr), 0) << "a connection reached the server";
    ::close(server);
}

}  // namespace
}  // namespace quillon
