/*
 * Fetches the draw history text for a request code in one call, honouring the context's cancel.
 */
#include "support/engine/draw_history.h"

#include "service/http_request.h"

namespace plandesk {

std::string fetch_draw_history(const ServiceContext& ctx, std::string_view request_code) {
  return http_get_text(draw_history_url(ctx, request_code), ctx.cancel);
}

}  // namespace plandesk
