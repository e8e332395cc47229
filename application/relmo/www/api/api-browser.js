// The API browser: the embedded description, tried against this service.
window.addEventListener('load', () => {
  window.ui = SwaggerUIBundle({
    url: 'openapi.yaml',
    dom_id: '#swagger-ui',
    // Without deep links: each would be a link inside the operation's
    // button, two controls in one that a keyboard or screen reader cannot
    // tell apart.
    deepLinking: false,
    presets: [SwaggerUIBundle.presets.apis],
    layout: 'BaseLayout',
    validatorUrl: null,
    // The service takes an upload only with this header, which no other web
    // site can make a browser send.
    requestInterceptor: (request) => {
      request.headers['X-Requested-With'] = 'XMLHttpRequest';
      return request;
    },
  });
  // The server drop-down comes without a name, and the operation groups'
  // headings skip a level under the title: both are mended whenever drawn.
  const name = () => {
    const servers = document.getElementById('servers');
    if (servers && !servers.hasAttribute('aria-label')) servers.setAttribute('aria-label', 'Server');
    for (const h of document.querySelectorAll('h3.opblock-tag:not([aria-level]), section.models > h4:not([aria-level])')) h.setAttribute('aria-level', '2');
  };
  new MutationObserver(name).observe(document.getElementById('swagger-ui'), { childList: true, subtree: true });
});
