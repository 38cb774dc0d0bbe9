#pragma once
// The web-message form of page calls, the same for both shells. The page's
// script posts {document, id, command, args}; the shell answers with
// {document, id, ok, value} or {document, id, ok: false, error}, and while
// the call runs may tell it {document, id, progress} (no `ok`). `document`
// is a token the page's script draws once per loaded document, so an answer
// that outlives its document settles nothing in the next one. The message is
// read once: its arguments reach the dispatcher as a JSON value, or as the
// reason they could not be read.
#include <optional>
#include <string>
#include <string_view>

#include "app/command_queue.hpp"

namespace korrin {

struct PageMessage {
  std::string document;
  PageCall call;  // call.id is the page's own id; command empty when absent
};

// A call message; nothing when the text is not one (no object, no document
// token or no unsigned id), since such a message cannot be answered. A
// message whose token and id come before a fault (arguments nested too deep,
// a lone surrogate or bytes that are not UTF-8 in them, text after the
// object) is a call whose args_fault says so, so that the page hears back.
std::optional<PageMessage> parse_page_message(std::string_view json_text);

// The message's top-level keys with every container value left out: enough
// to answer a call whose arguments nest too deep to be read. Discarded when
// the text is no JSON at all.
json page_message_head(std::string_view json_text);

// The answer message for `document`, as JSON text. `answer.text` is the
// answer's JSON when ok, else the failure text.
std::string encode_page_answer(std::string_view document, const PageAnswer& answer);

// The progress message for `document` of the page's call `page_id`, as JSON
// text; `value` is JSON already.
std::string encode_page_progress(std::string_view document, std::uint64_t page_id, std::string_view value);

}  // namespace korrin
